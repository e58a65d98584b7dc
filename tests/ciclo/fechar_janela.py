#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Closes the program's main window the way a window manager does when the user clicks its close
button: a WM_DELETE_WINDOW message. Usage: fechar_janela.py PID (DISPLAY from the environment).
Exits 1 when the process has no window yet."""
import sys

from Xlib import X, display
from Xlib.protocol import event


def janelas_do_processo(tela, pid):
    pid_atom = tela.intern_atom("_NET_WM_PID")
    pendentes = [tela.screen().root]
    while pendentes:
        janela = pendentes.pop()
        prop = janela.get_full_property(pid_atom, X.AnyPropertyType)
        if prop and prop.value[0] == pid and janela.get_attributes().map_state == X.IsViewable:
            yield janela
        pendentes.extend(janela.query_tree().children)


def main():
    pid = int(sys.argv[1])
    tela = display.Display()
    protocolos = tela.intern_atom("WM_PROTOCOLS")
    fechar = tela.intern_atom("WM_DELETE_WINDOW")
    encontradas = list(janelas_do_processo(tela, pid))
    for janela in encontradas:
        janela.send_event(event.ClientMessage(window=janela, client_type=protocolos,
                                              data=(32, [fechar, X.CurrentTime, 0, 0, 0])))
    # A round trip, not just a flush: a client that closes its connection right after writing
    # can have the server drop requests it had not read yet.
    tela.sync()
    tela.close()
    sys.exit(0 if encontradas else 1)


main()
