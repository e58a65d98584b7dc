// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/thread_da_ui.h"

#include <QObject>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace veltrim {

namespace {

// Qt's event queue hands an operation to the UI thread under a lock of its own, and frees it on
// whichever thread lets go of it last, after an atomic count of its own. ThreadSanitizer cannot
// see either in a Qt built without it, so the operation marks the hand-overs itself: each thread
// that touches it acquires it first and releases it when done.
#if defined(__SANITIZE_THREAD__)
void entregue(void* onde) { __tsan_release(onde); }
void recebida(void* onde) { __tsan_acquire(onde); }
#else
void entregue(void*) {}
void recebida(void*) {}
#endif

class Operacao {
  public:
    explicit Operacao(std::function<void()> f) : f_(std::move(f)) { entregue(this); }
    // Qt moves the operation into the object that its queue carries.
    Operacao(Operacao&& outra) noexcept : f_(std::move(outra.f_)) { entregue(this); }
    Operacao(const Operacao&) = delete;
    Operacao& operator=(const Operacao&) = delete;
    Operacao& operator=(Operacao&&) = delete;
    ~Operacao() { recebida(this); }

    void operator()() {
        recebida(this);
        f_();
        entregue(this);
    }

  private:
    std::function<void()> f_;
};

}  // namespace

void postar_na_ui(QObject* contexto, std::function<void()> operacao) {
    QMetaObject::invokeMethod(contexto, Operacao(std::move(operacao)), Qt::QueuedConnection);
}

}  // namespace veltrim
