// A window that may later show a web page is made ready for one before it is
// first shown. A web view draws through the GPU; added to a window that is
// already on screen, it makes Qt replace the window's native window with one
// of another surface type (the window blinks black, moves and gets a new X
// id). A small hidden child of the same kind, added before the first show,
// makes Qt create the native window with that surface type from the start.
#pragma once

class QWidget;

namespace qorvel {

// Adds the hidden child (objectName "webSurfaceAnchor") to `window`, a
// top-level window not yet shown. Calling it twice adds nothing.
void PrepareForWebContent(QWidget* window);

}  // namespace qorvel
