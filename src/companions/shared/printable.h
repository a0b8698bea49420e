#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A name from an archive or a directory made safe for a terminal: control
// characters and bytes that are no UTF-8 become '?', so no name can send
// escape sequences.
std::string Printable(std::string_view name);
// True when Printable would leave the text as it is.
bool IsPrintable(std::string_view text);

// Columns a printable text takes, one for each character.
std::size_t Columns(std::string_view printable);

// The longest start of a printable text that fits `columns`, in bytes,
// never splitting a character.
std::size_t FittingBytes(std::string_view printable, std::size_t columns);
