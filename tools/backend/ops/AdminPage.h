#pragma once
// The files of the operators' page (its HTML, script and style, and the vendored charting
// library), built into the server so that it serves them with no folder beside it.

#include <string>
#include <string_view>

namespace FindletOps {

struct PageFile {
    const char* name;        // "index.html", "page.js", ...
    const char* contentType; // with its charset
    std::string_view content;
};

// nullptr for a name the page does not have.
const PageFile* FindPageFile(const std::string& name);

} // namespace FindletOps
