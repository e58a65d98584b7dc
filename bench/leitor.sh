#!/usr/bin/env bash
# Measures, as root and in one run, what the privileged reader adds to each check: in a private
# mount and process namespace with a fake SMART tool at /usr/sbin/smartctl (answers from
# tests/fixtures, as fast as a tool can answer, so the figures are the reader's own cost), a
# system bus and a polkitd of its own with a rule that allows the user nobody, hyperfine times
# - the scan and one disk's report: smartctl run directly, through the reader as root, and through
#   pkexec and the reader as nobody (against smartctl run as nobody, so setpriv's cost is on both
#   sides);
# - the kernel-log reading over an empty log, through the reader directly and through pkexec: the
#   reading itself is the same code in the program's process and in the reader's, so this is what
#   the reader adds to it;
# then the whole disk check of 10 disks, one reader run with the scan and every report, as root and
# through pkexec, against the scan and reports run directly as root, and pkexec's own cost (it
# running /bin/true), below which no check through it can go. Each figure is the median of RUNS runs with the
# interquartile range. Last, over a journal of 1,000,000 kernel messages: the peak resident memory
# of the reader reading it, and of the window (offscreen) once its cards are filled, with the
# reader in place and with the reader hidden (the window reading the log in its own process).
# Usage: bench/leitor.sh [RUNS]   (default 30; root; needs hyperfine)
# Environment: VELTRIM_BUILD (build tree, default build-bench)
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$raiz/bench/comum.sh"

if [[ ${1:-} == --dentro ]]; then
    tmp=$2 bin=$3 leitor=$4 vezes=$5
    mount -t tmpfs tmpfs /run/dbus
    mount --bind "$tmp/acoes" /usr/share/polkit-1/actions
    mount --bind "$tmp/regras" /etc/polkit-1/rules.d
    mount -t tmpfs tmpfs /usr/share/polkit-1/rules.d
    mount --bind "$tmp/smartctl" /usr/sbin/smartctl
    mount -t tmpfs tmpfs /var/log
    mkdir /var/log/journal
    [[ -d /run/log/journal ]] && mount -t tmpfs tmpfs /run/log/journal
    mount --bind "$tmp/vazio" /dev/kmsg
    dbus-daemon --system --fork
    /usr/lib/polkit-1/polkitd --no-debug >/dev/null 2>&1 &
    for _ in $(seq 100); do
        dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.1
    done
    ninguem=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    hyperfine -N --warmup 3 --runs "$vezes" --export-json "$tmp/tempos.json" \
        -n scan_direto "/usr/sbin/smartctl --scan-open" \
        -n scan_leitor "$leitor discos" \
        -n scan_nobody_direto "${ninguem[*]} /usr/sbin/smartctl --scan-open" \
        -n scan_nobody_pkexec "${ninguem[*]} /usr/bin/pkexec $leitor discos" \
        -n relatorio_direto "/usr/sbin/smartctl -a /dev/sda -d sat" \
        -n relatorio_leitor "$leitor relatorio /dev/sda sat" \
        -n relatorio_nobody_direto "${ninguem[*]} /usr/sbin/smartctl -a /dev/sda -d sat" \
        -n relatorio_nobody_pkexec "${ninguem[*]} /usr/bin/pkexec $leitor relatorio /dev/sda sat" \
        -n registro_leitor "$leitor registro-do-kernel" \
        -n registro_nobody_pkexec "${ninguem[*]} /usr/bin/pkexec $leitor registro-do-kernel" \
        >"$tmp/hyperfine.log" 2>&1

    # The whole disk check of 10 disks: as root, the program runs the scan and each report itself
    # (here a shell's loop, which starts them as the program does); as nobody, one pkexec of the
    # reader does it all.
    mount --bind "$tmp/smartctl_dez" /usr/sbin/smartctl
    direto="/usr/sbin/smartctl --scan-open >/dev/null"
    for d in a b c d e f g h i j; do direto+="; /usr/sbin/smartctl -a /dev/sd$d -d sat >/dev/null"; done
    hyperfine -N --warmup 3 --runs "$vezes" --export-json "$tmp/tempos_dez.json" \
        -n checagem_dez_root_direta "sh -c '$direto'" \
        -n checagem_dez_root_leitor "$leitor discos" \
        -n checagem_dez_nobody_pkexec "${ninguem[*]} /usr/bin/pkexec $leitor discos" \
        -n nobody_true "${ninguem[*]} /bin/true" \
        -n nobody_pkexec_true "${ninguem[*]} /usr/bin/pkexec /bin/true" \
        >>"$tmp/hyperfine.log" 2>&1

    # The big journal, and the peaks.
    mount --bind "$tmp/journal" /var/log/journal
    python3 - "$leitor" >"$tmp/pico_do_leitor" <<'PY'
import os, subprocess, sys
p = subprocess.Popen([sys.argv[1], "registro-do-kernel"], stdout=subprocess.DEVNULL)
_, _, uso = os.wait4(p.pid, 0)
print(uso.ru_maxrss)
PY
    janela() {
        QT_QPA_PLATFORM=offscreen "$bin/veltrim" >/dev/null 2>&1 &
        local pid=$!
        sleep 15
        campo_de_status "$pid" VmHWM
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    }
    janela >"$tmp/pico_com_leitor"
    mount -t tmpfs tmpfs "$(dirname "$leitor")"
    janela >"$tmp/pico_sem_leitor"
    exit 0
fi

vezes=$(argumento_inteiro "${1:-30}" RUNS 5)
[[ $(id -u) -eq 0 ]] || { echo "leitor.sh: root only (namespaces, mounts, a system bus)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "leitor.sh: needs hyperfine (apt install hyperfine)" >&2; exit 2; }
criar_pasta_temporaria
chmod 755 "$tmp"
compilar_release
leitor=$build/libexec/veltrim/veltrim-leitor
fixtures=$raiz/tests/fixtures/smartctl

mkdir "$tmp/acoes" "$tmp/regras"
sed "s|@LEITOR@|$leitor|" "$raiz/resources/br.com.veltrim.diagnostico.ler-saude.policy.in" \
    >"$tmp/acoes/br.com.veltrim.diagnostico.ler-saude.policy"
cp /usr/share/polkit-1/actions/org.freedesktop.policykit.policy "$tmp/acoes/"
cat >"$tmp/regras/50-bench.rules" <<'JS'
polkit.addRule(function(action, subject) {
    // pkexec's own action too, for the cost of pkexec and polkit alone.
    if ((action.id == "br.com.veltrim.diagnostico.ler-saude" ||
         action.id == "org.freedesktop.policykit.exec") && subject.user == "nobody")
        return polkit.Result.YES;
});
JS
cat >"$tmp/smartctl" <<SH
#!/bin/sh
case \$1 in
    --scan-open) cat "$fixtures/scan_tres_discos.txt"; exit 0 ;;
esac
cat "$fixtures/ata_saudavel.txt"
SH
chmod 755 "$tmp/smartctl"
for d in a b c d e f g h i j; do echo "/dev/sd$d -d sat # /dev/sd$d [SAT], ATA device"; done >"$tmp/scan_dez"
sed "s|$fixtures/scan_tres_discos.txt|$tmp/scan_dez|" "$tmp/smartctl" >"$tmp/smartctl_dez"
chmod 755 "$tmp/smartctl_dez"
: >"$tmp/vazio"

# A journal of 1,000,000 kernel messages, of the kinds a running laptop logs, none an error report.
criar_journal "$tmp/journal" <<'PY'
import sys
linhas = [(6, "usb 3-2: new high-speed USB device number 7 using xhci_hcd"),
          (6, "EXT4-fs (nvme0n1p3): mounted filesystem with ordered data mode. Quota mode: none."),
          (4, "iwlwifi 0000:00:14.3: Microcode SW error detected. Restarting 0x0."),
          (4, "EDAC MC0: 1 CE memory read error on DIMM_A1 (channel:0 slot:0 page:0x4a2f1)"),
          (6, "r8169 0000:02:00.0 enp2s0: Link is Up - 1Gbps/Full - flow control rx/tx")]
with open(sys.argv[1], "w") as f:
    for i in range(1_000_000):
        nivel, texto = linhas[i % len(linhas)]
        f.write(f"__REALTIME_TIMESTAMP={1766268000000000 + i}\n__MONOTONIC_TIMESTAMP={5000000 + i}\n"
                f"_BOOT_ID=6f3c2a8e9b1d4f0a8c7e5d3b2a1f0e9d\n_TRANSPORT=kernel\nPRIORITY={nivel}\n"
                f"MESSAGE={texto}\n\n")
PY

unshare --mount --propagation private --pid --fork --mount-proc --kill-child -- \
    bash "${BASH_SOURCE[0]}" --dentro "$tmp" "$build/bin" "$leitor" "$vezes" ||
    { cat "$tmp/hyperfine.log" 2>/dev/null | tail -20; exit 1; }

python3 "$raiz/bench/estatistica.py" hyperfine "$tmp/tempos.json" >"$tmp/medianas"
python3 "$raiz/bench/estatistica.py" hyperfine "$tmp/tempos_dez.json" >>"$tmp/medianas"
awk -v PASTA="$tmp" '
    function kib(nome,    valor) { getline valor < (PASTA "/" nome); return valor / 1024 }
    function acrescimo(texto, com, sem) {
        d[com] = mediana[com] - mediana[sem]
        printf "%-48s%9.2f\n", "added to " texto, d[com]
    }
    BEGIN { printf "%-48s%9s%8s\n", "run (ms)", "median", "IQR" }
    { mediana[$1] = $2; printf "%-48s%9.2f%8.2f\n", $1, $2, $3 }
    END {
        print ""
        acrescimo("scan, reader as root", "scan_leitor", "scan_direto")
        acrescimo("scan, pkexec + reader as nobody", "scan_nobody_pkexec", "scan_nobody_direto")
        acrescimo("one report, reader as root", "relatorio_leitor", "relatorio_direto")
        acrescimo("one report, pkexec + reader as nobody", "relatorio_nobody_pkexec", "relatorio_nobody_direto")
        printf "%-48s%9.2f\n", "disk check, 10 disks, reader / direct, as root",
            mediana["checagem_dez_root_leitor"] / mediana["checagem_dez_root_direta"]
        printf "%-48s%9.2f\n", "disk check, 10 disks, pkexec as nobody / root",
            mediana["checagem_dez_nobody_pkexec"] / mediana["checagem_dez_root_direta"]
        pkexec = mediana["nobody_pkexec_true"] - mediana["nobody_true"]
        printf "%-48s%9.2f\n", "pkexec and polkit alone (/bin/true, nobody)", pkexec
        printf "%-48s%9.2f\n", "disk check, 10 disks, least through pkexec / root",
            (mediana["checagem_dez_root_direta"] + pkexec) / mediana["checagem_dez_root_direta"]
        printf "%-48s%9.2f\n", "added to the log check, reader as root", mediana["registro_leitor"]
        printf "%-48s%9.2f\n", "added to the log check, pkexec as nobody", mediana["registro_nobody_pkexec"]
        print ""
        printf "%-48s\n", "peak RSS (MiB), 1M-message journal"
        printf "%-48s%9.1f\n", "reader reading it", kib("pico_do_leitor")
        printf "%-48s%9.1f\n", "window, log read by the reader", kib("pico_com_leitor")
        printf "%-48s%9.1f\n", "window, reader hidden (read in-process)", kib("pico_sem_leitor")
    }' "$tmp/medianas"
