#pragma once

#include <QLatin1StringView>

// Error texts that the service clients return, exactly as callers compare and store them; views show them through
// localizedCloudError, which says each in the user's language. Only cloudUnauthorized is also a translation key.
namespace ServiceError {
inline constexpr QLatin1StringView cloudUnauthorized("cloud_unauthorized");
inline constexpr QLatin1StringView invalidResponse("invalid response");
inline constexpr QLatin1StringView failed("failed");
inline constexpr QLatin1StringView noData("no data");
inline constexpr QLatin1StringView noIdInData("no id in data");
inline constexpr QLatin1StringView noToken("no token");
inline constexpr QLatin1StringView networkError("network error");
inline constexpr QLatin1StringView invalidId("invalid id"); // refused before any request
inline constexpr QLatin1StringView versionConflict("version conflict"); // a 409 without a message
// Refused before any request: the setting of the service's address.
inline constexpr QLatin1StringView addressNotConfigured("the service address is not configured");
inline constexpr QLatin1StringView addressNotValid("the service address is not a valid address");
inline constexpr QLatin1StringView addressNotSecure("the service address must use https");
} // namespace ServiceError
