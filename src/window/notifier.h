#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace yanchuan {

// Desktop notifications, behind an interface so that a test can count them.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows the notification; `failed` hears why when none could be shown.
    virtual void Notify(const QString& summary, const QString& body, std::function<void(const QString&)> failed) = 0;
};

// Through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications), which every Linux desktop provides; the
// call never waits for the service's answer.
class DBusNotifier final : public QObject, public Notifier {
    Q_OBJECT

public:
    explicit DBusNotifier(QObject* parent = nullptr);
    void Notify(const QString& summary, const QString& body, std::function<void(const QString&)> failed) override;
};

} // namespace yanchuan
