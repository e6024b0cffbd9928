#pragma once
// The page tree as late-bound COM objects, the way a reader of the browser's document reaches
// it: the document (an IHTMLDocument whose members are reached through IDispatch), its
// elements and their collections.
//
//   document: body, all, title, charset
//   element:  className, innerText, name, id, title, innerHTML, outerHTML, tagName, all,
//             children
//   collection: length, item(index or id), tags(name); called without a name it is item
//
// Names compare without case, as the engine's do. Everything is read only: a put fails with
// DISP_E_MEMBERNOTFOUND. Objects hold a share of the tree, so they stay valid after the page
// they came from has been replaced.
#include <windows.h>
#include <mshtml.h>

#include <memory>

#include "web/html_document.h"
#include "win/com.h"

namespace radar {

// A new document object over the tree, with one reference for the caller.
ComPtr<IHTMLDocument> MakeHtmlDocumentObject(std::shared_ptr<const HtmlDocument> document);

} // namespace radar
