#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# One launch of a window program for bench/janela.sh: starts COMMAND..., prints the time from its
# exec to its first top-level window being mapped (X MapNotify on the root window, watched before
# the program starts), then, SETTLE seconds after the start, its peak resident memory (VmHWM); and
# with IDLE > 0, the processor time and context switches of all its threads over IDLE more seconds,
# from perf stat (nanosecond task clock, every thread, including those that start or end meanwhile).
# The program is ended afterwards.
# Usage: mapeamento.py SETTLE IDLE COMMAND...   (DISPLAY names the X server)
# Prints: map_ms=<float> hwm_kib=<int> [cpu_ms=<float> switches=<int>]
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]


def campo_de_status(pid, chave):
    with open(f"/proc/{pid}/status") as f:
        for linha in f:
            if linha.startswith(chave + ":"):
                return int(linha.split()[1])
    raise RuntimeError(f"{chave} not found")


def main():
    assentar, ocioso, comando = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3:]
    tela = x11.XOpenDisplay(None)
    if not tela:
        sys.exit("cannot open the display")
    x11.XSelectInput(tela, x11.XDefaultRootWindow(tela), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(tela, 1)
    evento = ctypes.create_string_buffer(192)  # sizeof(XEvent)
    inicio = time.monotonic()
    programa = subprocess.Popen(comando, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapeado = None
        while mapeado is None:
            if programa.poll() is not None:
                sys.exit(f"{comando[0]} exited with {programa.returncode} before mapping a window")
            if not x11.XPending(tela):
                time.sleep(0.0005)
                continue
            x11.XNextEvent(tela, evento)
            if ctypes.c_int.from_buffer(evento).value == MAP_NOTIFY:
                mapeado = time.monotonic()
        time.sleep(max(0.0, assentar - (time.monotonic() - inicio)))
        if programa.poll() is not None:
            sys.exit(f"{comando[0]} exited with {programa.returncode}")
        saida = f"map_ms={(mapeado - inicio) * 1000:.2f} hwm_kib={campo_de_status(programa.pid, 'VmHWM')}"
        if ocioso > 0:
            perf = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock,context-switches",
                                   "-p", str(programa.pid), "--", "sleep", str(ocioso)],
                                  capture_output=True, text=True, check=True)
            valores = {}
            for linha in perf.stderr.splitlines():
                partes = linha.split(",")
                if len(partes) > 2 and partes[2] in ("task-clock", "context-switches"):
                    valores[partes[2]] = float(partes[0]) if partes[0][0].isdigit() else 0.0
            saida += f" cpu_ms={valores['task-clock']:.3f} switches={int(valores['context-switches'])}"
        print(saida)
    finally:
        programa.send_signal(signal.SIGTERM)
        programa.wait()


main()
