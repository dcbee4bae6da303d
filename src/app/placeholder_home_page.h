#pragma once

#include <QWidget>

// Stands in for the home screen until it exists: an empty white page.
class QBHomePage : public QWidget {
    Q_OBJECT
public:
    explicit QBHomePage(QWidget *parent = nullptr);
};
