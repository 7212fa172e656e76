# The warnings every target of ours is built with (third-party headers come in as SYSTEM includes, so
# only our code is checked). OCTOTAP_WERROR makes them errors; the test command's build turns it on.
#
# Beyond -Wall -Wextra: shadowed names, every narrowing or sign-changing conversion and float promoted to
# double, C casts, a class with virtual functions but a public non-virtual destructor, a virtual function
# hidden by an overload, casts that raise alignment, non-standard extensions, printf formats that are not
# literals or do not match, and a switch case falling through unmarked. GCC also checks conditions repeated in an if-else chain, both branches of an if alike
# and logical operators that look like bitwise ones.
# -Wnull-dereference is left out: with ThreadSanitizer's instrumentation GCC reports dereferences that
# cannot be null, in our code and inside the standard library's stream headers.
# Unused parameters stay allowed: an override or a callback often has no use for one of its arguments.
function(octotap_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wunused -Wformat=2
    -Wimplicit-fallthrough -Wmisleading-indentation
    "$<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond;-Wduplicated-branches;-Wlogical-op>"
    -Wno-unused-parameter)
  if(OCTOTAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
