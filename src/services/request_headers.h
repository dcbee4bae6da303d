#pragma once

#include <QString>

// "Accept-Language" value: the system locale as a language tag ("en-US", "zh-CN"), read at every call.
QString apiAcceptLanguageHeader();

// "Authorization" value of the label and account services: "Bearer " and the login token, or "Bearer "
// alone when nobody is logged in.
QString bearerAuthHeader();
