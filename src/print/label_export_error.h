#pragma once

#include <stdexcept>

// A label picture, PNG, JPEG or PDF could not be made or written. The message names the step that
// failed ("png", "jpeg", "pdf", "picture", "write"); callers turn it into their toast.
class LabelExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
