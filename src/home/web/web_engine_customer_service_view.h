#pragma once

#include "home/customer_service_web_view.h"

// The one entry of the web view module (qembra_home_web): a new customer-service web view on Qt WebEngine,
// owned by the caller. The program finds it by this name.
inline constexpr char newWebEngineCustomerServiceViewSymbol[] = "qembraNewWebEngineCustomerServiceView";
using NewWebEngineCustomerServiceView = CustomerServiceWebView *(*)();
