"""The pixel hero and his sword, one character per cell (k outline, r cap, s skin, w white, b shirt,
y hilt, a blade): drawn by the pixel tips cards and by the icons of games 7 and 8."""

HERO = [
    "   kkkkkk   ",
    "  krrrrrrk  ",
    " krrrrrrrrk ",
    " kkkkkkkkkk ",
    " kssssssssk ",
    " kswkssswkk ",
    " kssssssssk ",
    "  kssssssk  ",
    "  kbbbbbbk  ",
    " kbbbbbbbbk ",
    " ksbbbbbbsk ",
    "  kbbkkbbk  ",
    "  kkk  kkk  ",
]

SWORD = [
    "       kk",
    "      kwk",
    "     kwk ",
    "    kwk  ",
    " k kwk   ",
    " kyak    ",
    "  kyk    ",
    " kk kk   ",
]
