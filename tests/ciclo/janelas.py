#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program's windows on an X server the way a user and a window manager would.
DISPLAY comes from the environment.

  janelas.py esperar PID   waits until the main window is on screen
  janelas.py drivers PID   opens the driver window with the keyboard (Tab to the driver-check
                           button, Space) and waits until it is on screen
  janelas.py fechar PID    closes the main window, and only it, as its close button does, and
                           prints when the X server had the message (Unix time, milliseconds)

Exits 1 when the window it waits for does not show within five seconds, or, for fechar, when the
main window is not on screen (or, with --com-drivers, when the driver window is not)."""
import sys
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

TITULO_PRINCIPAL = "Veltrim - Diagnóstico do Sistema"
TITULO_DRIVERS = "Veltrim - 🔄 Verificação de Drivers"


def titulo(tela, janela):
    prop = janela.get_full_property(tela.intern_atom("_NET_WM_NAME"),
                                    tela.intern_atom("UTF8_STRING"))
    return prop.value.decode("utf-8") if prop else ""


def janelas_do_processo(tela, pid):
    """The process's mapped top-level windows, by title."""
    pid_atom = tela.intern_atom("_NET_WM_PID")
    achadas = {}
    pendentes = [tela.screen().root]
    while pendentes:
        janela = pendentes.pop()
        try:
            prop = janela.get_full_property(pid_atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid and janela.get_attributes().map_state == X.IsViewable:
                achadas.setdefault(titulo(tela, janela), []).append(janela)
            pendentes.extend(janela.query_tree().children)
        except error.BadWindow:
            pass  # another program's window, gone while the tree was walked
    return achadas


def esperar(tela, pid, nome, segundos=5):
    fim = time.monotonic() + segundos
    while True:
        janelas = janelas_do_processo(tela, pid).get(nome)
        if janelas:
            return janelas[0]
        if time.monotonic() > fim:
            return None
        time.sleep(0.05)


def tecla(tela, nome):
    codigo = tela.keysym_to_keycode(XK.string_to_keysym(nome))
    xtest.fake_input(tela, X.KeyPress, codigo)
    xtest.fake_input(tela, X.KeyRelease, codigo)
    tela.sync()


def abrir_drivers(tela, pid):
    principal = esperar(tela, pid, TITULO_PRINCIPAL)
    if not principal:
        return False
    # With no window manager, the keyboard goes where focus is set; a manager would set it on
    # the window the user clicks. The first stop of the page's tab chain is the driver button.
    # Keys sent before the page is built reach no button and change nothing, so the pair is sent
    # again until the window shows.
    fim = time.monotonic() + 5
    while time.monotonic() < fim:
        principal.set_input_focus(X.RevertToParent, X.CurrentTime)
        tela.sync()
        tecla(tela, "Tab")
        tecla(tela, "space")
        if esperar(tela, pid, TITULO_DRIVERS, 1):
            return True
    return False


def fechar(tela, pid, com_drivers):
    janelas = janelas_do_processo(tela, pid)
    principais = janelas.get(TITULO_PRINCIPAL, [])
    if not principais or (com_drivers and not janelas.get(TITULO_DRIVERS)):
        return False
    protocolos = tela.intern_atom("WM_PROTOCOLS")
    apagar = tela.intern_atom("WM_DELETE_WINDOW")
    for janela in principais:
        janela.send_event(event.ClientMessage(window=janela, client_type=protocolos,
                                              data=(32, [apagar, X.CurrentTime, 0, 0, 0])))
    return True


def main():
    acao, pid = sys.argv[1], int(sys.argv[-1])
    tela = display.Display()
    if acao == "esperar":
        ok = esperar(tela, pid, TITULO_PRINCIPAL) is not None
    elif acao == "drivers":
        ok = abrir_drivers(tela, pid)
    else:
        ok = fechar(tela, pid, "--com-drivers" in sys.argv)
    # A round trip, not just a flush: a client that closes its connection right after writing
    # can have the server drop requests it had not read yet.
    tela.sync()
    if ok and acao == "fechar":
        print(time.time_ns() // 1_000_000)
    tela.close()
    sys.exit(0 if ok else 1)


main()
