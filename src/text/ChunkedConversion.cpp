#include "text/ChunkedConversion.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>

#include "text/CodePage.h"

namespace mvaddr {
namespace {

// The longest source or target span the converter takes in one call (its
// UTF-16 side is limited to 0x3FFFFFFF units).
constexpr std::size_t kMaxSpan = 0x3FFFFFFF;

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's name for a Windows code page number, or "" when we know none.
std::string IcuName(int codePage) {
    switch (codePage) {
        case kAnsiCodePage:
        case kGbkCodePage:
            return "windows-936-2000";  // Windows' own table: 80 is the euro sign
        case kUtf8CodePage:
            return "UTF-8";
        case 1200:
            return "UTF-16LE";
        case 54936:
            return "GB18030";
        default:
            return codePage > 0 ? "windows-" + std::to_string(codePage) : std::string();
    }
}

Converter OpenConverter(int codePage) {
    const std::string name = IcuName(codePage);
    if (name.empty()) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (codePage != kUtf8CodePage && codePage != 1200) {
        // Like Windows, a character the code page lacks becomes "?".
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
    }
    return converter;
}

// The calling thread's converter for a code page, opened on first use and
// reset for every conversion; nullptr for a code page we cannot convert.
UConverter* ConverterFor(int codePage) {
    thread_local std::map<int, Converter> converters;
    auto found = converters.find(codePage);
    if (found == converters.end()) {
        found = converters.emplace(codePage, OpenConverter(codePage)).first;
    }
    if (found->second) {
        ucnv_reset(found->second.get());
    }
    return found->second.get();
}

// Feeds `source` to `step` (one converter call: target, target limit,
// source, source limit, flush, status) a chunk at a time and collects what
// it writes. Before each pass the result grows to hold the chunk's worst
// case; should the converter still run out of room, the next pass goes on
// from where it stopped.
template <typename Result, typename Source, typename Step>
std::optional<Result> ConvertInChunks(Source source, std::size_t chunk, std::size_t perElement,
                                      Step step) {
    chunk = std::clamp<std::size_t>(chunk, 1, kMaxSpan);
    Result result;
    // One block for the worst case of the whole result, as a one-piece
    // conversion takes: only the part written is touched. Without that
    // block the result grows a chunk at a time.
    if (const auto whole = WorstCaseLength(source.size(), perElement);
        whole && *whole <= result.max_size()) {
        try {
            result.reserve(*whole);
        } catch (const std::bad_alloc&) {
        }
    }
    std::size_t used = 0;
    auto next = source.data();
    const auto end = next + source.size();
    while (true) {
        const std::size_t length = std::min(static_cast<std::size_t>(end - next), chunk);
        const auto chunkEnd = next + length;
        const bool last = chunkEnd == end;
        const std::optional<std::size_t> room = WorstCaseLength(length, perElement);
        if (!room || *room > result.max_size() - used) {
            return std::nullopt;
        }
        if (result.size() - used < *room) {
            result.resize(used + *room);
        }
        auto target = result.data() + used;
        const auto targetLimit = target + std::min(result.size() - used, kMaxSpan);
        UErrorCode status = U_ZERO_ERROR;
        step(&target, targetLimit, &next, chunkEnd, last, &status);
        used = static_cast<std::size_t>(target - result.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            continue;  // the rest goes on from here, with room made again
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        if (last) {
            break;
        }
    }
    result.resize(used);
    if (result.capacity() - used > used / 2) {
        result.shrink_to_fit();  // the worst case was far off: give the rest back
    }
    return result;
}

}  // namespace

std::optional<std::size_t> WorstCaseLength(std::size_t count, std::size_t perElement) {
    constexpr std::size_t kHeldOver = 10;
    std::size_t length = 0;
    if (count > std::numeric_limits<std::size_t>::max() - kHeldOver ||
        __builtin_mul_overflow(count + kHeldOver, perElement, &length)) {
        return std::nullopt;
    }
    return length;
}

std::optional<std::u16string> DecodeInChunks(std::string_view bytes, int codePage,
                                             std::size_t chunk) {
    try {
        UConverter* converter = ConverterFor(codePage);
        if (converter == nullptr) {
            return std::nullopt;
        }
        // The code pages here give at most one code unit per source byte;
        // should one give more, the result grows as the converter asks.
        return ConvertInChunks<std::u16string>(
            bytes, chunk, 1,
            [converter](char16_t** target, const char16_t* targetLimit, const char** source,
                        const char* sourceLimit, bool flush, UErrorCode* status) {
                ucnv_toUnicode(converter, target, targetLimit, source, sourceLimit, nullptr, flush,
                               status);
            });
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> EncodeInChunks(std::u16string_view units, int codePage,
                                          std::size_t chunk) {
    try {
        UConverter* converter = ConverterFor(codePage);
        if (converter == nullptr) {
            return std::nullopt;
        }
        return ConvertInChunks<std::string>(
            units, chunk, static_cast<std::size_t>(ucnv_getMaxCharSize(converter)),
            [converter](char** target, const char* targetLimit, const char16_t** source,
                        const char16_t* sourceLimit, bool flush, UErrorCode* status) {
                ucnv_fromUnicode(converter, target, targetLimit, source, sourceLimit, nullptr,
                                 flush, status);
            });
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

}  // namespace mvaddr
