/*
 * Sends a desktop notification as an asynchronous call to the freedesktop notification service on
 * the session bus. Notify returns without waiting for the service. A missing bus is reported
 * through `failed` before Notify returns. An error reply is reported later, from the event loop,
 * when the pending call finishes.
 */
#include "window/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace yanchuan {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// Shown for the service's own time, as the desktop user set it.
constexpr int kDefaultTimeout = -1;

} // namespace

DBusNotifier::DBusNotifier(QObject* parent)
    : QObject(parent)
{ }

void DBusNotifier::Notify(const QString& summary, const QString& body, std::function<void(const QString&)> failed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus, `failed` hears the bus's last error at once and no call is made.
    if (!bus.isConnected()) {
        failed(bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QString::fromLatin1(kService), QStringLiteral("Notify"));
    // The arguments of the service's Notify method, in its order: application name, 0 to ask for a
    // new notification rather than replacing one, icon, summary, body, no actions, no hints, then
    // the timeout.
    call << QStringLiteral("yanchuan") << 0u << QStringLiteral("yanchuan") << summary << body << QStringList()
         << QVariantMap() << kDefaultTimeout;
    // Parented to the notifier, so a watcher still pending goes when the notifier does.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [failed = std::move(failed)](QDBusPendingCallWatcher* w) {
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                failed(reply.error().message());
            }
            // deleteLater rather than delete, because the watcher is still emitting finished here.
            w->deleteLater();
        });
}

} // namespace yanchuan
