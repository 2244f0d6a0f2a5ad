#pragma once

#include "text/Text.h"

namespace mvaddr {

// Cookie lists are texts of entries "name=value" separated by ";". These
// routines fold the cookies a response set into the caller's own list.

// Removes every blank from both lists, then writes into `cookies` the entries
// of `newCookies` in their order followed by those of `cookies` whose name is
// not among them yet, joined by "; ", without "=deleted" entries and without
// repeats of an identical entry. Also returns that merged list.
Text MergeCookies(Text& cookies, Text& newCookies);

// The text before the first "=" that is a character of its own, not the
// second byte of a two-byte one (the whole entry when there is none), without
// blanks at either end.
Text CookieName(const Text& entry);

// True when some entry's name equals `name` exactly.
bool HasCookieName(const TextArray& entries, const Text& name);

// Splits `text` at `separator`, keeps the first of each run of identical
// items and joins the survivors again with `separator`.
Text RemoveDuplicateItems(const Text& text, const Text& separator);

// Position (from 1) of the first item equal to `item`, or -1.
int FindItem(const TextArray& items, const Text& item);

}  // namespace mvaddr
