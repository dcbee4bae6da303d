#pragma once

#include "services/token_protector.h"

#include <QTimer>

// A token store whose answers the test decides; it keeps what it is given while it answers "done",
// and never touches a real store.
class ScriptedProtector : public TokenProtector {
public:
    explicit ScriptedProtector(Status status = Status::Done, std::optional<QString> stored = {})
        : _status(status), _stored(std::move(stored))
    {
    }

    void read(Callback done) override { _answer(std::move(done), _stored); }
    void write(const QString &token, Callback done) override
    {
        if (_status == Status::Done)
            _stored = token;
        _answer(std::move(done), {});
    }
    void remove(Callback done) override
    {
        if (_status == Status::Done)
            _stored.reset();
        _answer(std::move(done), {});
    }

private:
    void _answer(Callback done, std::optional<QString> token)
    {
        Answer answer{_status, _status == Status::Done ? token : std::nullopt,
                      _status == Status::Done ? QString() : QStringLiteral("store says no")};
        QTimer::singleShot(0, [done = std::move(done), answer] { done(answer); });
    }
    Status _status;
    std::optional<QString> _stored;
};
