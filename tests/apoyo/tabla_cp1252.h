#pragma once

// The code page's bytes 0x80-0x9F and their characters, written out apart from the codec so that
// a test compares against the code page itself: the euro sign, quotes, dashes and the rest of the
// 27 defined ones, and the 5 undefined bytes, which stand for the control characters of the same
// value.
struct ByteCp1252 {
    unsigned char byte;
    char16_t caracter;
};

inline constexpr ByteCp1252 kTablaCp1252Alta[32] = {
    {0x80, u'€'}, {0x81, 0x0081}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'},
    {0x86, u'†'}, {0x87, u'‡'},   {0x88, u'ˆ'}, {0x89, u'‰'}, {0x8A, u'Š'}, {0x8B, u'‹'},
    {0x8C, u'Œ'}, {0x8D, 0x008D}, {0x8E, u'Ž'}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, u'‘'},
    {0x92, u'’'}, {0x93, u'“'},   {0x94, u'”'}, {0x95, u'•'}, {0x96, u'–'}, {0x97, u'—'},
    {0x98, u'˜'}, {0x99, u'™'},   {0x9A, u'š'}, {0x9B, u'›'}, {0x9C, u'œ'}, {0x9D, 0x009D},
    {0x9E, u'ž'}, {0x9F, u'Ÿ'},
};
