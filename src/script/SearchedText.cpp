#include "script/SearchedText.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>

namespace mvaddr {
namespace {

// The same table the text layer converts with, so units agree with TextToUtf16.
constexpr char kCodePage[] = "windows-936-2000";

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* opened = ucnv_open(kCodePage, &status);
    return Converter(U_SUCCESS(status) ? opened : nullptr);
}

// The code page 936 converter of the calling thread, opened once.
UConverter* GbkConverter() {
    thread_local const Converter converter = OpenConverter();
    if (converter) {
        ucnv_reset(converter.get());
    }
    return converter.get();
}

// For each first byte, the bytes of a well-formed character it begins: one
// below 0x80 and for the code page's one-byte characters above it (found by
// converting the byte alone, which fails for a lead byte), two otherwise.
std::array<unsigned char, 256> MakeCharacterBytes() {
    std::array<unsigned char, 256> bytes;
    bytes.fill(2);
    std::fill(bytes.begin(), bytes.begin() + 0x80, 1);
    const Converter probe = OpenConverter();
    UErrorCode status = U_ZERO_ERROR;
    if (probe) {
        ucnv_setToUCallBack(probe.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    }
    if (!probe || U_FAILURE(status)) {
        return bytes;
    }
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        const char byte = static_cast<char>(lead);
        UChar unit = 0;
        UErrorCode converted = U_ZERO_ERROR;
        ucnv_reset(probe.get());
        ucnv_toUChars(probe.get(), &unit, 1, &byte, 1, &converted);
        if (U_SUCCESS(converted)) {
            bytes[static_cast<std::size_t>(lead)] = 1;
        }
    }
    return bytes;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Where the converter's substitutes go, and the list that notes them.
struct IrregularNotes {
    const UChar* units;
    std::vector<SearchedText::IrregularUnit>* irregular;
};

// Substitutes as the converter does by default, and notes the unit written
// and the bytes it stands for.
void SubstituteAndNote(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                       int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
    const UChar* before = args->target;
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, status);
    if (reason <= UCNV_IRREGULAR && args->target > before) {
        const auto* notes = static_cast<const IrregularNotes*>(context);
        notes->irregular->push_back(
            {static_cast<std::size_t>(before - notes->units), static_cast<std::size_t>(length)});
    }
}

}  // namespace

const unsigned char* SearchedText::CharacterBytes() {
    static const std::array<unsigned char, 256> bytes = MakeCharacterBytes();
    return bytes.data();
}

SearchedText::SearchedText(const Text& text)
    : bytes_(std::string_view(text).substr(0, text.find('\0'))) {
    const std::size_t length = bytes_.size();
    if (IsAscii(bytes_)) {
        // The common case (addresses, HTML heads): one unit per byte.
        units_.assign(bytes_.begin(), bytes_.end());
        return;
    }
    UConverter* converter = GbkConverter();
    // No byte of the code page gives more than one unit, so the units never
    // outgrow this and the converter writes every one of them in place.
    units_.resize(length);
    const IrregularNotes notes{units_.data(), &irregular_};
    UErrorCode status = U_ZERO_ERROR;
    UConverterToUCallback previous = nullptr;
    const void* previousContext = nullptr;
    if (converter != nullptr) {
        ucnv_setToUCallBack(converter, SubstituteAndNote, &notes, &previous, &previousContext,
                            &status);
    }
    UChar* target = units_.data();
    const char* source = bytes_.data();
    if (converter != nullptr && U_SUCCESS(status)) {
        ucnv_toUnicode(converter, &target, units_.data() + length, &source, bytes_.data() + length,
                       nullptr, true, &status);
        UErrorCode restored = U_ZERO_ERROR;
        ucnv_setToUCallBack(converter, previous, previousContext, nullptr, nullptr, &restored);
    }
    if (converter == nullptr || U_FAILURE(status)) {
        // Not expected with a substituting converter; an empty text keeps
        // bytes and units consistent.
        bytes_ = {};
        units_.clear();
        irregular_.clear();
        return;
    }
    units_.resize(static_cast<std::size_t>(target - units_.data()));
}

}  // namespace mvaddr
