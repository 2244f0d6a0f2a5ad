#include "script/SearchedText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

namespace mvaddr {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The code page 936 converter of the calling thread, opened once; it is the
// same table the text layer converts with, so units agree with TextToUtf16.
UConverter* GbkConverter() {
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* opened = ucnv_open("windows-936-2000", &status);
        return std::unique_ptr<UConverter, ConverterCloser>(U_SUCCESS(status) ? opened : nullptr);
    }();
    if (converter) {
        ucnv_reset(converter.get());
    }
    return converter.get();
}

bool IsAscii(const Text& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

}  // namespace

SearchedText::SearchedText(const Text& text) : bytes_(text.substr(0, text.find('\0'))) {
    const std::size_t length = bytes_.size();
    if (IsAscii(bytes_)) {
        // The common case (addresses, HTML heads): one unit per byte.
        units_.assign(bytes_.begin(), bytes_.end());
        byteOffsets_.resize(length + 1);
        for (std::size_t i = 0; i <= length; ++i) {
            byteOffsets_[i] = static_cast<int>(i);
        }
        return;
    }
    UConverter* converter = GbkConverter();
    // No byte of the code page gives more than one unit.
    units_.resize(length);
    std::vector<int32_t> sourceOffsets(length);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = units_.data();
    const char* source = bytes_.data();
    if (converter != nullptr) {
        ucnv_toUnicode(converter, &target, units_.data() + length, &source, bytes_.data() + length,
                       sourceOffsets.data(), true, &status);
    }
    if (converter == nullptr || U_FAILURE(status)) {
        // Not expected with a substituting converter; an empty text keeps
        // bytes, units and offsets consistent.
        bytes_.clear();
        units_.clear();
        byteOffsets_.assign(1, 0);
        return;
    }
    const std::size_t written = static_cast<std::size_t>(target - units_.data());
    units_.resize(written);
    byteOffsets_.assign(sourceOffsets.begin(), sourceOffsets.begin() + written);
    byteOffsets_.push_back(static_cast<int>(length));
}

}  // namespace mvaddr
