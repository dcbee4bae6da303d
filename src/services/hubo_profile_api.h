#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The logged-in user as the account service describes it; both fields nothing when unknown.
struct HuboProfileResult {
    std::optional<QString> nickName;
    std::optional<QString> phone;
};

class HuboProfileApi {
public:
    // Sends the stored token; every failure gives the empty result.
    static void fetchProfile(QObject *context, std::function<void(const HuboProfileResult &)> done);
};
