#include "app/files/DownloadRunner.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <thread>

namespace veltara::app {

net::DownloadResult RunTransfer(const std::function<net::DownloadResult(const net::DownloadProgress&)>& work,
                                const std::function<void(int64_t, int64_t)>& onProgress) {
    QEventLoop loop;
    QObject receiver;  // lives on this thread: what the worker posts to
    net::DownloadResult result;
    const net::DownloadProgress progress = [&receiver, &onProgress](int64_t got, int64_t total) {
        if (!onProgress) return;
        QMetaObject::invokeMethod(&receiver, [&onProgress, got, total] { onProgress(got, total); },
                                  Qt::QueuedConnection);
    };
    std::thread worker([&] {
        result = work(progress);
        // Posted after every progress report, so the loop handles them all first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input to other windows waits; this window's own buttons are the
    // caller's to disable while it downloads.
    loop.exec();
    worker.join();
    return result;
}

}  // namespace veltara::app
