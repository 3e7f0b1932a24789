#include "pacer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace tavlo {

bool Pacer::wait(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!closing_) {
        const qint64 left = ms - elapsed.elapsed();
        if (left <= 0) break;
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(left));
        loops_.emplace_back(&loop);
        loop.exec();
        loops_.erase(std::remove(loops_.begin(), loops_.end(), QPointer<QEventLoop>(&loop)),
                     loops_.end());
    }
    return !closing_;
}

void Pacer::requestClose() {
    closing_ = true;
    for (const QPointer<QEventLoop>& loop : loops_) {
        if (loop) loop->quit();
    }
}

}  // namespace tavlo
