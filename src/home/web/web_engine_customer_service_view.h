#pragma once

#include "home/customer_service_web_view.h"

// The customer-service dialog's web view on Qt WebEngine.
std::unique_ptr<CustomerServiceWebView> makeWebEngineCustomerServiceView();
