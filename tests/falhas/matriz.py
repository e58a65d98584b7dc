#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The fault matrix: runs the real veltrim-relatorio (the cards, and --drivers) and the real
veltrim on Qt's offscreen platform, read through sonda_da_janela, each in a private mount,
network and process namespace whose surroundings cenario.sh fakes: fixture files bound over
/proc/meminfo, the SMBIOS table, /sys/class/drm, /proc/bus/input/devices, /dev/kmsg and ALSA's
configuration, fake smartctl and fwupdmgr where the programs look for them. Every case starts
from a machine where everything answers and breaks one thing; every card is checked against its
exact text. Nothing outside the namespaces changes.
Usage: matriz.py RELATORIO [VELTRIM SONDA]. Only root can make the namespaces: anyone else gets
a message saying so and exit status 77, which ctest counts as skipped."""
import concurrent.futures
import copy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

AQUI = Path(__file__).resolve().parent
FIXTURES = AQUI.parent / "fixtures"
PULAR = 77
LIMITE = 60  # seconds for one run of a program, far above what any case needs

RELATORIO = Path(sys.argv[1]).resolve()
VELTRIM = Path(sys.argv[2]).resolve() if len(sys.argv) > 3 else None
SONDA = Path(sys.argv[3]).resolve() if len(sys.argv) > 3 else None
# Where both programs look for their resources, the SMART tool among them.
RECURSOS = RELATORIO.parent.parent / "share" / "veltrim"

# What the cards say on the machine that cenario.sh fakes when nothing is broken.
DISCOS_OK = ("Disco 1 (KRONA SSD 500GB - /dev/sda): OK ✅\n\n"
             "Disco 2 (KRONA SSD 500GB - /dev/sdb): OK ✅\n\n"
             "Disco 3 (Desconhecido - /dev/nvme0): OK ✅")
PERIFERICOS = [
    "📺 Monitores: KRONA 27Q, ZLA2F1C | ✅ Detectado",
    "✅ Saída de áudio: headset_usb | ✅ Detectado",
    "✅ Microfone: headset_usb | ✅ Detectado",
    "🖱️ Mouse(s): KRONA Wireless Receiver Mouse, TECLAMAR Wireless Touch Keyboard K12, "
    "KRONA Touch Monitor | ✅ Detectado",
    "⌨️ Teclado(s): KRONA Wireless Receiver, TECLAMAR Wireless Touch Keyboard K12 "
    "| ✅ Detectado",
    "🌐 Rede(s): veltrim0 | ✅ Detectado",
]
CARTOES = {
    "CPU": re.compile(r"Uso da CPU: \d+\.\d+%"),
    "RAM": ("Uso da RAM: 11.7% (2GB / 23GB)\nVelocidades:\n - BANK 0: 3200 MHz\n"
            " - BANK 2: 2666 MHz\n"),
    "Disco": re.compile(r"Uso do Disco: \d+\.\d+% \(\d+GB / \d+GB\)"),
    "Saúde do Disco": DISCOS_OK,
    "Saúde da RAM": "RAM saudável (sem erros críticos registrados) ✅",
    "Saúde da CPU": "Processador saudável (sem erros críticos registrados) ✅",
    "Conectividade e Periféricos": "\n".join(PERIFERICOS),
}
DRIVERS = [["Todos os drivers estão atualizados", "", "", ""]]
SEM_REGISTRO = ("sem acesso ao registro do sistema: o journal não mostra mensagens do kernel a "
                "este usuário e /dev/kmsg: Permission denied")


class Caso:
    """A machine: the fixtures cenario.sh shows, the fake tools' answers, and what each card and
    driver row must then say."""

    def __init__(self, nome):
        self.nome = nome
        self.meminfo = FIXTURES / "proc/meminfo"
        self.dmi = FIXTURES / "smbios/dois_modulos.bin"
        self.drm = FIXTURES / "raiz_monitores/sys/class/drm"
        self.edid_do_dp1 = None
        self.alsa = FIXTURES / "alsa/um_aparelho.conf"
        self.kmsg = FIXTURES / "kmsg/limpo.kmsg"
        self.registro_ilegivel = False
        self.smartctl = "falso"  # or "ausente", or "sem_execucao"
        self.respostas = {"scan": "scan_tres_discos", "sda": "ata_saudavel", "sdb": "ata_saudavel",
                          "nvme0": "nvme"}
        self.travados = []
        self.fwupd = ("nenhuma.json", 0)  # None: there is no fwupdmgr
        self.rede_sumindo = False
        self.espera = 20
        self.janela = False
        self.cartoes = dict(CARTOES)
        self.drivers = DRIVERS
        self.vezes = 1

    def com(self, **mudancas):
        outro = copy.copy(self)
        outro.cartoes = dict(self.cartoes)
        for chave, valor in mudancas.items():
            setattr(outro, chave, valor)
        return outro

    def esperando(self, **cartoes):
        outro = self.com()
        outro.cartoes.update({TITULOS[chave]: valor for chave, valor in cartoes.items()})
        return outro


TITULOS = {"cpu": "CPU", "ram": "RAM", "disco": "Disco", "saude_disco": "Saúde do Disco",
           "saude_ram": "Saúde da RAM", "saude_cpu": "Saúde da CPU",
           "perifericos": "Conectividade e Periféricos"}


def perifericos(linha, texto):
    linhas = list(PERIFERICOS)
    linhas[linha] = texto
    return "\n".join(linhas)


BASE = Caso("tudo responde")
CASOS = [
    BASE.com(janela=True),
    BASE.com(nome="smartctl ausente", smartctl="ausente").esperando(
        saude_disco="Erro geral no smartctl: não foi possível iniciar /usr/sbin/smartctl: "
                    "No such file or directory"),
    BASE.com(nome="smartctl sem permissão de execução", smartctl="sem_execucao").esperando(
        saude_disco=f"Erro geral no smartctl: não foi possível iniciar {RECURSOS}/smartctl: "
                    "Permission denied"),
    BASE.com(nome="lista de discos falhando",
             respostas={"scan": None}).esperando(
        saude_disco="Erro geral no smartctl: smartctl --scan terminou com status 1"),
    BASE.com(nome="um disco com falhas e um inacessível",
             respostas=dict(BASE.respostas, sdb="ata_falhando", nvme0="virtio_sem_tipo")).esperando(
        saude_disco="Disco 1 (KRONA SSD 500GB - /dev/sda): OK ✅\n\n"
                    "Disco 2 (KRONA HDD 2TB KH2000 - /dev/sdb): ⚠️ Com falhas!\n\n"
                    "Disco 3 (/dev/nvme0): ❌ Não foi possível acessar via SMART."),
    # The card stays empty while the query runs; the report waits three seconds for it.
    BASE.com(nome="um disco travado", travados=["sdb"], espera=3, janela=True).esperando(
        saude_disco=""),
    # Both hold a memory error that the check would report if it could read them.
    BASE.com(nome="journal e /dev/kmsg ilegíveis", registro_ilegivel=True,
             kmsg=FIXTURES / "kmsg/erro_de_memoria.kmsg", janela=True).esperando(
        saude_ram="Erro ao checar eventos da RAM: " + SEM_REGISTRO,
        saude_cpu="Erro ao checar eventos da CPU: " + SEM_REGISTRO),
    BASE.com(nome="fwupdmgr ausente", fwupd=None, janela=True, drivers=[[
        "Erro ao consultar atualizações: não foi possível iniciar /usr/bin/fwupdmgr: "
        "No such file or directory", "", "", ""]]),
    BASE.com(nome="serviço do fwupd parado", fwupd=("erro_daemon.json", 1), janela=True, drivers=[[
        "Erro ao consultar atualizações: Failed to connect to daemon: Could not connect: "
        "No such file or directory", "", "", ""]]),
    BASE.com(nome="resposta do fwupd malformada", fwupd=("malformado.json", 0), janela=True,
             drivers=[["Erro ao consultar atualizações: resposta inválida do fwupd: "
                       "JSON malformado", "", "", ""]]),
    # Firmware updates name no driver of the machine: they are listed as fwupd titles them.
    BASE.com(nome="fwupd com atualizações de firmware", fwupd=("atualizacoes.json", 0),
             janela=True, drivers=[
                 ["Veltrim - System Firmware - 1.16.1", "", "", "🔄 Atualização disponível"],
                 ["Veltrim - System Firmware - 1.15.0", "", "", "🔄 Atualização disponível"],
                 ["KRONA - TB4 Controller™ - 58.00", "", "", "🔄 Atualização disponível"]]),
    BASE.com(nome="PortAudio sem aparelhos", alsa=FIXTURES / "alsa/sem_aparelhos.conf",
             janela=True).esperando(
        perifericos="\n".join(PERIFERICOS[:1] + ["✅ Saída de áudio: ❌ Nenhum | ❌ Nenhum",
                                                 "✅ Microfone: ❌ Nenhum | ❌ Nenhum"]
                              + PERIFERICOS[3:])),
    BASE.com(nome="tabela SMBIOS malformada", dmi=FIXTURES / "smbios/truncado.bin",
             janela=True).esperando(
        ram="Uso da RAM: 11.7% (2GB / 23GB)\nVelocidades:\n - BANK 0: 3200 MHz\n"),
    BASE.com(nome="EDID de bytes aleatórios", edid_do_dp1=FIXTURES / "edid/aleatorio.bin",
             janela=True).esperando(
        perifericos=perifericos(0, "📺 Monitores: IJM18CA, ZLA2F1C | ✅ Detectado")),
    # A link added and deleted over and over while the report reads the links: whether it is
    # seen depends on the moment, but the row is one of the two truths.
    BASE.com(nome="interface de rede sumindo durante a leitura", rede_sumindo=True,
             vezes=5).esperando(
        perifericos=re.compile(re.escape("\n".join(PERIFERICOS[:5])) + "\n"
                               + re.escape("🌐 Rede(s): veltrim0") + "(, sumidor0)?"
                               + re.escape(" | ✅ Detectado"))),
]


def id_da_maquina():
    try:
        return Path("/etc/machine-id").read_text().strip() or "0" * 32
    except OSError:
        return "0" * 32


def preparar(caso, pasta):
    """Writes the case's resources, fake tools and plan into pasta."""
    recursos = pasta / "recursos"
    recursos.mkdir()
    for logo in RECURSOS.glob("logo.*"):
        shutil.copy(logo, recursos)
    if caso.smartctl != "ausente":
        shutil.copy(AQUI / "smartctl_falso.sh", recursos / "smartctl")
        if caso.smartctl == "sem_execucao":
            (recursos / "smartctl").chmod(0o644)
    respostas = recursos / "respostas"
    respostas.mkdir()
    for nome, fixture in caso.respostas.items():
        if fixture is None:
            (respostas / f"{nome}.txt").write_text("")
            (respostas / f"{nome}.status").write_text("1\n")
            continue
        base = FIXTURES / "smartctl" / fixture
        shutil.copy(base.with_suffix(".txt"), respostas / f"{nome}.txt")
        shutil.copy(base.with_suffix(".status"), respostas / f"{nome}.status")
    for nome in caso.travados:
        (respostas / f"{nome}.trava").touch()

    plano = [("sysfs",), ("esvaziar", "/sys/dev/block"), ("esvaziar", "/sys/class/block"),
             ("cobrir", caso.meminfo, "/proc/meminfo"),
             # Two equal samples: the processor figure is that of no time at all.
             ("cobrir", FIXTURES / "proc/stat.depois", "/proc/stat"),
             ("cobrir", caso.dmi, "/sys/firmware/dmi/tables/DMI"),
             ("cobrir", FIXTURES / "raiz_entrada_desktop/proc/bus/input/devices",
              "/proc/bus/input/devices"),
             ("cobrir", caso.alsa, "/usr/share/alsa/alsa.conf"),
             ("esvaziar", "/dev/snd"), ("esvaziar", "/dev/shm"), ("esvaziar", "/run/log/journal"),
             ("cobrir", recursos, RECURSOS), ("rede", "veltrim0", "192.0.2.10/24")]
    drm = caso.drm
    if caso.edid_do_dp1:
        drm = pasta / "drm"
        shutil.copytree(caso.drm, drm)
        shutil.copy(caso.edid_do_dp1, drm / "card0-DP-1/edid")
    plano.append(("cobrir", drm, "/sys/class/drm"))
    kmsg = caso.kmsg
    if caso.registro_ilegivel:
        journal = pasta / "journal"
        (journal / id_da_maquina()).mkdir(parents=True)
        arquivo = journal / id_da_maquina() / "system.journal"
        subprocess.run(["/lib/systemd/systemd-journal-remote", f"--output={arquivo}",
                        str(FIXTURES / "journal/erro_de_memoria.export")],
                       check=True, capture_output=True)
        arquivo.chmod(0)
        kmsg = pasta / "kmsg"
        shutil.copy(caso.kmsg, kmsg)
        kmsg.chmod(0)
        plano += [("cobrir", journal, "/var/log/journal"),
                  ("sem_capacidades", "dac_override,dac_read_search")]
    else:
        plano.append(("esvaziar", "/var/log/journal"))
    plano.append(("cobrir", kmsg, "/dev/kmsg"))
    if caso.smartctl == "ausente":
        plano.append(("ocultar", "/usr/sbin/smartctl"))
    if caso.fwupd:
        fwupdmgr = pasta / "fwupdmgr"
        arquivo, status = caso.fwupd
        fwupdmgr.write_text(f"#!/bin/sh\ncat '{FIXTURES / 'fwupd' / arquivo}'\nexit {status}\n")
        fwupdmgr.chmod(0o755)
        plano.append(("cobrir", fwupdmgr, "/usr/bin/fwupdmgr"))
    else:
        plano.append(("ocultar", "/usr/bin/fwupdmgr"))
    if caso.rede_sumindo:
        plano.append(("rede_sumindo", "sumidor0", "192.0.2.20/24"))
    (pasta / "plano").write_text("".join("\t".join(map(str, op)) + "\n" for op in plano))
    xdg = pasta / "xdg"
    xdg.mkdir(mode=0o700)


def ambiente(pasta, janela):
    amb = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": str(pasta), "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "XDG_RUNTIME_DIR": str(pasta / "xdg")}
    for chave in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"):
        if chave in os.environ:
            amb[chave] = os.environ[chave]
    if janela:
        # The probe is loaded before the sanitizer's runtime, which then must not insist on
        # coming first.
        opcoes = amb.get("ASAN_OPTIONS", "")
        amb["ASAN_OPTIONS"] = (opcoes + ":" if opcoes else "") + "verify_asan_link_order=0"
        amb.update(QT_QPA_PLATFORM="offscreen", LD_PRELOAD=str(SONDA))
    return amb


def rodar(pasta, comando, amb):
    try:
        return subprocess.run(["unshare", "--mount", "--propagation", "private", "--net", "--pid",
                               "--fork", "--kill-child", "--", "bash", str(AQUI / "cenario.sh"),
                               str(pasta), *map(str, comando)],
                              capture_output=True, env=amb, timeout=LIMITE)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(e.cmd, -9, e.stdout or b"",
                                           f"não terminou em {LIMITE} s".encode())


def confere(esperado, obtido):
    if isinstance(esperado, re.Pattern):
        return isinstance(obtido, str) and esperado.fullmatch(obtido) is not None
    return esperado == obtido


def diferencas_dos_cartoes(caso, cartoes):
    esperados = list(caso.cartoes.items())
    obtidos = [(c.get("titulo"), c.get("texto")) for c in cartoes]
    if [t for t, _ in obtidos] != [t for t, _ in esperados]:
        return [f"  cartões {[t for t, _ in obtidos]}, esperados {[t for t, _ in esperados]}"]
    return [f"  {titulo}: {obtido!r}\n    esperado {mostrar(esperado)}"
            for (titulo, esperado), (_, obtido) in zip(esperados, obtidos)
            if not confere(esperado, obtido)]


def mostrar(esperado):
    return f"/{esperado.pattern}/" if isinstance(esperado, re.Pattern) else repr(esperado)


# Qt's offscreen platform, which the tests use in place of a screen, says this for every window.
AVISO_DO_OFFSCREEN = "This plugin does not support propagateSizeHints()"


def saida_json(r, quem, problemas):
    erros = [linha for linha in r.stderr.decode(errors="replace").splitlines()
             if linha != AVISO_DO_OFFSCREEN]
    if r.returncode != 0 or erros:
        problemas.append(f"  {quem}: status {r.returncode}, erros: {erros!r}")
        return None
    try:
        return json.loads(r.stdout)
    except ValueError:
        problemas.append(f"  {quem}: saída que não é JSON: {r.stdout[:400]!r}")
        return None


def verificar(caso, raiz):
    pasta = Path(tempfile.mkdtemp(dir=raiz))
    preparar(caso, pasta)
    problemas = []
    inicio = time.monotonic()
    for _ in range(caso.vezes):
        r = rodar(pasta, [RELATORIO, "--json", "--espera", caso.espera], ambiente(pasta, False))
        if (relatorio := saida_json(r, "veltrim-relatorio --json", problemas)) is not None:
            problemas += diferencas_dos_cartoes(caso, relatorio.get("cartoes", []))
    if caso.cartoes["Saúde do Disco"] == "":
        # In the text report an empty card is its title over an empty line, then the blank
        # line between cards.
        r = rodar(pasta, [RELATORIO, "--espera", caso.espera], ambiente(pasta, False))
        if "\nSaúde do Disco\n\n\nSaúde da RAM\n" not in r.stdout.decode(errors="replace"):
            problemas.append(f"  veltrim-relatorio: cartão vazio fora do formato: {r.stdout!r}")
    r = rodar(pasta, [RELATORIO, "--drivers", "--json"], ambiente(pasta, False))
    if (drivers := saida_json(r, "veltrim-relatorio --drivers --json", problemas)) is not None:
        if drivers.get("drivers") != caso.drivers:
            problemas.append(f"  drivers: {drivers.get('drivers')!r}\n"
                             f"    esperado {caso.drivers!r}")
    if caso.janela and VELTRIM:
        amb = ambiente(pasta, True)
        amb.update(VELTRIM_SONDA_PRAZO_MS=str(caso.espera * 1000), VELTRIM_SONDA_DRIVERS="1")
        r = rodar(pasta, [VELTRIM], amb)
        if (janela := saida_json(r, "veltrim", problemas)) is not None:
            problemas += ["  janela:" + p[1:]
                          for p in diferencas_dos_cartoes(caso, janela.get("cartoes", []))]
            if janela.get("drivers") != caso.drivers:
                problemas.append(f"  janela de drivers: {janela.get('drivers')!r}\n"
                                 f"    esperado {caso.drivers!r}")
    return caso.nome, problemas, time.monotonic() - inicio


def pode_montar():
    if os.geteuid() != 0:
        return "não é root"
    r = subprocess.run(["unshare", "--mount", "--propagation", "private", "--", "true"],
                       capture_output=True)
    return None if r.returncode == 0 else r.stderr.decode(errors="replace").strip()


def main():
    if motivo := pode_montar():
        print(f"ignorado: a matriz de falhas monta arquivos num espaço de montagem próprio "
              f"(unshare -m), o que pede root ({motivo})")
        return PULAR
    inicio = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="veltrim-falhas-") as raiz:
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as fila:
            resultados = list(fila.map(lambda c: verificar(c, raiz), CASOS))
    falhas = 0
    for nome, problemas, segundos in resultados:
        if problemas:
            falhas += 1
            print(f"FALHA: {nome}")
            print("\n".join(problemas))
        else:
            print(f"ok: {nome} ({segundos:.1f} s)")
    print(f"{len(CASOS)} casos em {time.monotonic() - inicio:.1f} s")
    return 1 if falhas else 0


sys.exit(main())
