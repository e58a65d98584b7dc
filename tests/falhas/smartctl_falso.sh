#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A SMART tool with canned answers, read from respostas/ beside it: scan.txt and scan.status for
# --scan; for "-a DEVICE ...", NAME.txt and NAME.status, NAME being the device's last path part.
# With NAME.trava present, that query never ends; with NAME.gera, it writes that many bytes
# instead of its answer; with NAME.deixa, it leaves a child behind that holds its output. A
# device with no answer of its own gets padrao's.
respostas=$(dirname "$0")/respostas
if [ "$1" = --scan ]; then nome=scan; else nome=$(basename "$2"); fi
[ -e "$respostas/$nome.status" ] || nome=padrao
[ -e "$respostas/$nome.trava" ] && exec sleep infinity
if [ -e "$respostas/$nome.gera" ]; then
    head -c "$(cat "$respostas/$nome.gera")" /dev/zero | tr '\0' x
else
    cat "$respostas/$nome.txt" 2>/dev/null
fi
[ -e "$respostas/$nome.deixa" ] && sleep 1000 &
exit "$(cat "$respostas/$nome.status")"
