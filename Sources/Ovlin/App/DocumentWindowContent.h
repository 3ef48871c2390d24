#pragma once

class OvlinMainWindow;
class QWidget;

// The one factory of a document window's content: everything inside the window but its menus.
// The window passes itself, which gives the content the document (read and written through
// `OvlinDocument::projectBinding()` only), whether to offer the template chooser, and the
// window's actions and undo bridge. The window sets the content's minimum size.
QWidget* makeDocumentWindowContent(OvlinMainWindow& window);
