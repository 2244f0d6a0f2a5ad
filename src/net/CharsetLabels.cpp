/*
 * Holds the browsers' table of 40 page encodings. Each entry has a name, a space-separated list of
 * lower-case labels, and how the decoder treats its bytes: decoded by an ICU converter, kept as
 * is, or replaced. It also has the converter name and any per-byte readings that override ICU's.
 * FindPageEncoding scans the table for a label, folding only the incoming label. Entries reuse
 * converters: the UTF-16 labels decode with UTF-8's converter, x-user-defined with windows-1252's,
 * and ISO-8859-16 with ISO-8859-1's plus 40 overridden bytes.
 */
#include "net/CharsetLabels.h"

#include <array>

#include "text/TextOps.h"

namespace mvaddr {
namespace {

using enum PageReading;

// ISO-8859-16 is missing from ICU's data here: it is read as ISO-8859-1 with
// the positions where the two differ.
constexpr OwnByteReading kIso8859_16[] = {
    {0xA1, 0x0104}, {0xA2, 0x0105}, {0xA3, 0x0141}, {0xA4, 0x20AC}, {0xA5, 0x201E}, {0xA6, 0x0160},
    {0xA8, 0x0161}, {0xAA, 0x0218}, {0xAC, 0x0179}, {0xAE, 0x017A}, {0xAF, 0x017B}, {0xB2, 0x010C},
    {0xB3, 0x0142}, {0xB4, 0x017D}, {0xB5, 0x201D}, {0xB8, 0x017E}, {0xB9, 0x010D}, {0xBA, 0x0219},
    {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}, {0xBF, 0x017C}, {0xC3, 0x0102}, {0xC5, 0x0106},
    {0xD0, 0x0110}, {0xD1, 0x0143}, {0xD5, 0x0150}, {0xD7, 0x015A}, {0xD8, 0x0170}, {0xDD, 0x0118},
    {0xDE, 0x021A}, {0xE3, 0x0103}, {0xE5, 0x0107}, {0xF0, 0x0111}, {0xF1, 0x0144}, {0xF5, 0x0151},
    {0xF7, 0x015B}, {0xF8, 0x0171}, {0xFD, 0x0119}, {0xFE, 0x021B},
};
// Browsers' KOI8-U is the Belarusian-Ukrainian one: Ў and ў where ICU's table
// keeps two box-drawing characters.
constexpr OwnByteReading kKoi8U[] = {{0xAE, 0x045E}, {0xBE, 0x040E}};
// ICU's windows-1255 leaves out the Hebrew point holam haser for vav.
constexpr OwnByteReading kWindows1255[] = {{0xCA, 0x05BA}};
// Rows C9 and FE of windows-949 hold only user-defined characters, which ICU
// reads as private-use characters and browsers as errors.
constexpr OwnByteReading kEucKr[] = {{0xC9, 0xFFFD}, {0xFE, 0xFFFD}};
// A lone 0x80, which ICU's GB 18030 refuses, is the euro sign in browsers.
constexpr OwnByteReading kGb18030[] = {{0x80, 0x20AC}};

// One name serves three entries, UTF-8, UTF-16BE and UTF-16LE; changing it changes how all three
// decode.
constexpr char kUtf8[] = "UTF-8";
// The converter shared by windows-1252 and x-user-defined; as with kUtf8, editing it moves both
// entries.
constexpr char kWindows1252[] = "ibm-5348_P100-1997";

// The browsers' table of encodings and labels. A page that declares UTF-16
// is read as UTF-8 and one that declares x-user-defined as windows-1252, as
// browsers read a meta tag's charset.
constexpr std::array<PageEncoding, 40> kPageEncodings{{
    {"UTF-8",
     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8",
     kDecode,
     kUtf8,
     {}},
    {"IBM866", "866 cp866 csibm866 ibm866", kDecode, "ibm-866_P100-1995", {}},
    {"ISO-8859-2",
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2",
     kDecode,
     "ibm-912_P100-1995",
     {}},
    {"ISO-8859-3",
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3",
     kDecode,
     "ibm-913_P100-2000",
     {}},
    {"ISO-8859-4",
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4",
     kDecode,
     "ibm-914_P100-1995",
     {}},
    {"ISO-8859-5",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988",
     kDecode,
     "ibm-915_P100-1995",
     {}},
    {"ISO-8859-6",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987",
     kDecode,
     "ibm-1089_P100-1995",
     {}},
    {"ISO-8859-7",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek",
     kDecode,
     "ibm-9005_X110-2007",
     {}},
    {"ISO-8859-8",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual",
     kDecode,
     "ibm-5012_P100-1999",
     {}},
    // Logical order only tells the layout; the bytes read as in ISO-8859-8.
    {"ISO-8859-8-I", "csiso88598i iso-8859-8-i logical", kDecode, "ibm-5012_P100-1999", {}},
    {"ISO-8859-10",
     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6",
     kDecode,
     "iso-8859_10-1998",
     {}},
    {"ISO-8859-13", "iso-8859-13 iso8859-13 iso885913", kDecode, "ibm-921_P100-1995", {}},
    {"ISO-8859-14", "iso-8859-14 iso8859-14 iso885914", kDecode, "iso-8859_14-1998", {}},
    {"ISO-8859-15",
     "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9",
     kDecode,
     "ibm-923_P100-1998",
     {}},
    {"ISO-8859-16", "iso-8859-16", kDecode, "ISO-8859-1", kIso8859_16},
    {"KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r", kDecode, "ibm-878_P100-1996", {}},
    {"KOI8-U", "koi8-ru koi8-u", kDecode, "ibm-1168_P100-2002", kKoi8U},
    {"macintosh", "csmacintosh mac macintosh x-mac-roman", kDecode, "macos-0_2-10.2", {}},
    {"windows-874",
     "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874",
     kDecode,
     "windows-874-2000",
     {}},
    {"windows-1250", "cp1250 windows-1250 x-cp1250", kDecode, "ibm-5346_P100-1998", {}},
    {"windows-1251", "cp1251 windows-1251 x-cp1251", kDecode, "ibm-5347_P100-1998", {}},
    {"windows-1252",
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252",
     kDecode,
     kWindows1252,
     {}},
    {"windows-1253", "cp1253 windows-1253 x-cp1253", kDecode, "ibm-5349_P100-1998", {}},
    {"windows-1254",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254",
     kDecode,
     "ibm-5350_P100-1998",
     {}},
    {"windows-1255", "cp1255 windows-1255 x-cp1255", kDecode, "ibm-9447_P100-2002", kWindows1255},
    {"windows-1256", "cp1256 windows-1256 x-cp1256", kDecode, "ibm-9448_X100-2005", {}},
    {"windows-1257", "cp1257 windows-1257 x-cp1257", kDecode, "ibm-9449_P100-2002", {}},
    {"windows-1258", "cp1258 windows-1258 x-cp1258", kDecode, "ibm-5354_P100-1998", {}},
    {"x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian", kDecode, "macos-7_3-10.2", {}},
    {"GBK",
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk",
     kKeepText,
     nullptr,
     {}},
    {"gb18030", "gb18030", kDecode, "gb18030", kGb18030},
    // Browsers' Big5 is Big5-HKSCS.
    {"Big5", "big5 big5-hkscs cn-big5 csbig5 x-x-big5", kDecode, "ibm-1375_P100-2008", {}},
    {"EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp", kDecode, "euc-jp-2007", {}},
    {"ISO-2022-JP", "csiso2022jp iso-2022-jp", kDecode, "ISO_2022,locale=ja,version=0", {}},
    {"Shift_JIS",
     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis",
     kDecode,
     "ibm-943_P15A-2003",
     {}},
    // Browsers' EUC-KR is windows-949 (Unified Hangul Code).
    {"EUC-KR",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949",
     kDecode, "windows-949-2000", kEucKr},
    {"replacement",
     "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement",
     kReplacement,
     nullptr,
     {}},
    {"UTF-16BE", "unicodefffe utf-16be", kDecode, kUtf8, {}},
    {"UTF-16LE",
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le",
     kDecode,
     kUtf8,
     {}},
    {"x-user-defined", "x-user-defined", kDecode, kWindows1252, {}},
}};

// Compares one incoming label with one table label. Only the incoming side goes through FoldAscii;
// the table side is taken as written, so the table must hold labels already in folded form.
bool EqualsFolded(std::string_view label, std::string_view tableLabel) {
    // Folding maps each character to one character, so labels of different lengths can never match
    // and are rejected before any character is read. Nothing is trimmed, so a label with
    // surrounding whitespace is a mismatch too.
    if (label.size() != tableLabel.size()) {
        return false;
    }
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (FoldAscii(label[i]) != tableLabel[i]) {
            return false;
        }
    }
    return true;
}

// Walks the entry's label list token by token without copying. find locates the next space and
// substr(0, end) is the token; at the last token, npos takes the rest whole and then empties it,
// ending the loop. For example, with "koi8-ru koi8-u" and the label "KOI8-U", the first token
// differs in length and the second matches. A label containing a space can never equal a token.
// With single spaces between tokens, an empty label matches nothing.
bool HasLabel(const PageEncoding& encoding, std::string_view label) {
    std::string_view rest = encoding.labels;
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        if (EqualsFolded(label, rest.substr(0, end))) {
            return true;
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

}  // namespace

// Scans the entries in table order and returns the first that lists the label, so if two entries
// ever shared a label the earlier would win. The lookup is linear: each call may compare against
// every label of every entry. The pointer is into a static constexpr array and stays valid for the
// whole program. Null means the label is outside the table, for example "utf-7", and DecodeCharset
// then returns false.
const PageEncoding* FindPageEncoding(std::string_view label) {
    for (const PageEncoding& encoding : kPageEncodings) {
        if (HasLabel(encoding, label)) {
            return &encoding;
        }
    }
    return nullptr;
}

}  // namespace mvaddr
