// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Texts in a failure read as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quintor::testing {

// Every accessibility event the board sends while one of these lives, as a screen reader
// would get it: what kind, from which control, and for an announcement or a notification that
// is shown, what it says.
class Heard {
  public:
    struct Event {
        QAccessible::Event type;
        QString object;
        QString text; // an announcement's message, a shown notification's name
    };

    Heard()
    {
        // The desktop's accessibility bus switches Qt's accessibility on shortly after start.
        EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            << "accessibility is off: run under ui_a11y.sh";
        log_ = &events;
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~Heard()
    {
        QAccessible::installUpdateHandler(previous_);
        log_ = nullptr;
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // What the notifications said, in order.
    [[nodiscard]] std::vector<QString> notifications() const
    {
        std::vector<QString> said;
        for (const Event& event : events) {
            if (event.type == told && !event.text.isNull()) {
                said.push_back(event.text);
            }
        }
        return said;
    }
    [[nodiscard]] int count(QAccessible::Event type, const QString& object) const
    {
        int n = 0;
        for (const Event& event : events) {
            n += event.type == type && event.object == object ? 1 : 0;
        }
        return n;
    }

    std::vector<Event> events;

  private:
    static void record(QAccessibleEvent* event)
    {
        if (log_ == nullptr) {
            return;
        }
        QObject* object = event->object();
        QString text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            text = static_cast<const QAccessibleAnnouncementEvent*>(event)->message();
        }
#endif
        if (event->type() == QAccessible::ObjectShow) {
            QAccessibleInterface* face = event->accessibleInterface();
            if (face != nullptr && face->role() == QAccessible::Notification) {
                text = face->text(QAccessible::Name);
                if (text.isNull()) {
                    text = QStringLiteral("");
                }
            }
        }
        log_->push_back(
            {event->type(), object != nullptr ? object->objectName() : QString(), text});
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    static constexpr QAccessible::Event told = QAccessible::Announcement;
#else
    static constexpr QAccessible::Event told = QAccessible::ObjectShow;
#endif
    static inline std::vector<Event>* log_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace quintor::testing
