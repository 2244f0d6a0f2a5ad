#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mvaddr {

// Conversions between code pages and UTF-16 through the converter library,
// which takes int32_t lengths: the source goes to it in chunks, and the
// converter carries a character that a chunk boundary splits over to the
// next chunk, so a text of any length converts as one piece would. Every
// size is computed in size_t without overflow. The chunk length is a
// parameter so that tests can put boundaries anywhere in a short text.

// Source code units or bytes handed over in one call.
inline constexpr std::size_t kConversionChunk = std::size_t{1} << 20;

// The most elements converting `count` source elements can give, at most
// `perElement` each plus room for a character held over from the chunk
// before: (count + 10) * perElement, as the converter library bounds it.
// nullopt when that does not fit in size_t.
std::optional<std::size_t> WorstCaseLength(std::size_t count, std::size_t perElement);

// Bytes in `codePage` (a Windows code page number, 0 for 936) to UTF-16
// code units, and back. Malformed input is replaced and characters the code
// page lacks become "?", as for one whole conversion. nullopt when the code
// page is unknown, the converter fails or memory for the result runs out.
std::optional<std::u16string> DecodeInChunks(std::string_view bytes, int codePage,
                                             std::size_t chunk = kConversionChunk);
std::optional<std::string> EncodeInChunks(std::u16string_view units, int codePage,
                                          std::size_t chunk = kConversionChunk);

}  // namespace mvaddr
