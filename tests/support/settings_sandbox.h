#pragma once

#include <QTemporaryDir>

// Points the settings store at a fresh temporary folder for the life of the test program.
class SettingsSandbox {
public:
    SettingsSandbox();

private:
    QTemporaryDir _folder;
};
