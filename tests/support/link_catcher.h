#pragma once
// Links handed to the desktop's default handler, caught instead of opened (web links,
// mail links and local files).
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher();
    ~LinkCatcher() override;
    QStringList opened;  // each link fully encoded, as the desktop would get it

public slots:
    void Catch(const QUrl& url);
};

}  // namespace testsupport
