#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A SMART tool with canned answers, read from respostas/ beside it: scan.txt and scan.status for
# --scan, scan-open.txt and scan-open.status for --scan-open (as the real tool does on Linux, the
# first names every SATA disk a SCSI one, the second opens them and finds the ATA layer); for
# "-a DEVICE [-d TYPE]", NAME.txt and NAME.status, NAME being the device's last path part, or
# NAME.TYPE.txt when there is one for that type (a SATA disk asked as SCSI). With NAME.trava
# present, that query never ends; with NAME.gera, it writes that many bytes instead of its
# answer; with NAME.deixa, it leaves a child behind that holds its output. A device with no
# answer of its own gets padrao's.
respostas=$(dirname "$0")/respostas
case $1 in
    --scan) nome=scan ;;
    --scan-open) nome=scan-open ;;
    *)
        nome=$(basename "$2")
        [ "$3" = -d ] && [ -e "$respostas/$nome.$4.status" ] && nome=$nome.$4
        ;;
esac
[ -e "$respostas/$nome.status" ] || nome=padrao
[ -e "$respostas/$nome.trava" ] && exec sleep infinity
if [ -e "$respostas/$nome.gera" ]; then
    head -c "$(cat "$respostas/$nome.gera")" /dev/zero | tr '\0' x
else
    cat "$respostas/$nome.txt" 2>/dev/null
fi
[ -e "$respostas/$nome.deixa" ] && sleep 1000 &
exit "$(cat "$respostas/$nome.status")"
