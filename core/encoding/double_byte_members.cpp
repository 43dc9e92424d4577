// The byte ranges and punctuation of the four double-byte encodings.

#include "core/encoding/double_byte_encoding.h"

namespace {

// Bytes 0x80-0xA0 are leads, so they never decode alone; A1-DF fall between the two ranges and are
// one-byte codes.
constexpr Code_Range SJIS_LEADS[] = {{0x80, 0xA0}, {0xE0, 0xFF}};
constexpr Code_Range SJIS_TRAILS[] = {{0x40, 0xFC}};
// Punctuation ranges hold packed codes, lead << 8 | trail, so 0x8140-0x817F is lead 81 with trails
// 40-7F.
constexpr Code_Range SJIS_PUNCTUATION[] = {{0x8140, 0x817F}};
// The registered name comes first and the converter's charset second. Encodings keep a reference
// to the layout, which these static objects outlive.
constexpr Double_Byte_Layout SJIS = {"SJIS", "CP932", SJIS_LEADS, SJIS_TRAILS, SJIS_PUNCTUATION};

constexpr Code_Range GBK_LEADS[] = {{0x81, 0xFE}};
constexpr Code_Range GBK_TRAILS[] = {{0x40, 0xFE}};
constexpr Code_Range GBK_PUNCTUATION[] = {{0xA1B0, 0xA1BF}, {0xA3A1, 0xA3FE}};
constexpr Double_Byte_Layout GBK = {"GBK", "CP936", GBK_LEADS, GBK_TRAILS, GBK_PUNCTUATION};

constexpr Code_Range EUC_KR_LEADS[] = {{0x81, 0xFE}};
// Trails include the ASCII letters 41-5A and 61-7A; such a pair still needs the converter to map
// it.
constexpr Code_Range EUC_KR_TRAILS[] = {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}};
constexpr Code_Range EUC_KR_PUNCTUATION[] = {{0xA1A1, 0xA1FE}, {0xA2A1, 0xA2FE}, {0xA3A1, 0xA3FE}};
constexpr Double_Byte_Layout EUC_KR = {"EUC-KR", "CP949", EUC_KR_LEADS, EUC_KR_TRAILS,
                                   EUC_KR_PUNCTUATION};

constexpr Code_Range BIG5_LEADS[] = {{0x81, 0xFE}};
// Bytes 7F-A0 are not trails, so after a lead they break the pair.
constexpr Code_Range BIG5_TRAILS[] = {{0x40, 0x7E}, {0xA1, 0xFE}};
constexpr Code_Range BIG5_PUNCTUATION[] = {{0xA140, 0xA1AF}};
constexpr Double_Byte_Layout BIG5 = {"Big5", "CP950", BIG5_LEADS, BIG5_TRAILS, BIG5_PUNCTUATION};

} // namespace

Character_Encoding_SJIS::Character_Encoding_SJIS() : Double_Byte_Encoding(SJIS) {}
Character_Encoding_GBK::Character_Encoding_GBK() : Double_Byte_Encoding(GBK) {}
Character_Encoding_EUC_KR::Character_Encoding_EUC_KR() : Double_Byte_Encoding(EUC_KR) {}
Character_Encoding_Big5::Character_Encoding_Big5() : Double_Byte_Encoding(BIG5) {}
