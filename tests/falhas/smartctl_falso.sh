#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A SMART tool with canned answers, read from respostas/ beside it: scan.txt and scan.status for
# --scan; for "-a DEVICE ...", NAME.txt and NAME.status, NAME being the device's last path part.
# With NAME.trava present, that query never ends.
respostas=$(dirname "$0")/respostas
if [ "$1" = --scan ]; then nome=scan; else nome=$(basename "$2"); fi
[ -e "$respostas/$nome.trava" ] && exec sleep infinity
cat "$respostas/$nome.txt" 2>/dev/null
exit "$(cat "$respostas/$nome.status")"
