#pragma once

#include "home/customer_service_web_view.h"

#include <QString>

#include <memory>

// A new customer-service web view from the web view module in `folder` (the program's own folder), which
// is loaded on the first call; none, with one console line, when the module cannot be loaded.
std::unique_ptr<CustomerServiceWebView> newCustomerServiceWebViewFrom(const QString &folder);
