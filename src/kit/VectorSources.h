#pragma once

#include <QByteArray>

namespace mvaddr {

// The vector sources (SVG) of raster pictures, looked up by the raster's
// encoded bytes. Pictures travel as PNG bytes; whoever embeds a picture
// registers its source here, so that the kit can still draw it sharp on a
// screen of higher density. Safe to use from any thread.

// Registers `svg` as the source of the raster picture `encoded`; a later
// registration for the same bytes replaces it (an empty one takes it away).
void AddVectorSource(const QByteArray& encoded, const QByteArray& svg);

// The source registered for `encoded`; empty when there is none.
QByteArray VectorSourceOf(const QByteArray& encoded);

}  // namespace mvaddr
