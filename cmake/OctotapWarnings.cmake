# The warnings every target of ours is built with (third-party headers come in as SYSTEM includes, so
# only our code is checked). OCTOTAP_WERROR makes them errors; the test command's build turns it on.
function(octotap_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wno-unused-parameter -Wshadow -Wconversion -Wdouble-promotion)
  if(OCTOTAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
