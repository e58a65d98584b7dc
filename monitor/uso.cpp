// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/uso.h"

#include <charconv>

#include "cartoes/texto_de_cartao.h"

namespace veltrim {

namespace {

constexpr std::uint64_t BYTES_POR_GB = 1073741824;

void acrescentar_numero(std::string& texto, std::uint64_t numero) {
    char buf[24];
    texto.append(buf, std::to_chars(buf, buf + sizeof buf, numero).ptr);
}

void acrescentar_percentual(std::string& texto, double valor) {
    char buf[64];
    const std::string_view escrito(buf, std::to_chars(buf, buf + sizeof buf, valor).ptr - buf);
    texto += escrito;
    // The shortest form of a whole number has no fraction; these texts always show one.
    if (escrito.find_first_of(".en") == std::string_view::npos) texto += ".0";
}

// Appended piece by piece into one string, which a sample makes every five seconds.
void acrescentar_uso(std::string& texto, std::string_view recurso, const UsoDeEspaco& uso) {
    texto += "Uso ";
    texto += recurso;
    texto += ": ";
    acrescentar_percentual(texto, uso.percent);
    texto += "% (";
    acrescentar_numero(texto, gigabytes(uso.used));
    texto += "GB / ";
    acrescentar_numero(texto, gigabytes(uso.total));
    texto += "GB)";
}

}  // namespace

Result<std::vector<RamSpeedEntry>> get_ram_speeds(const Enumeracao<ModuloDeMemoria>& enumerar) {
    auto modulos = enumerar();
    if (!modulos) return modulos.falha();
    std::vector<RamSpeedEntry> speeds;
    for (const auto& m : modulos.valor()) {
        if (m.velocidade_mhz && *m.velocidade_mhz != 0)
            speeds.push_back({m.banco, *m.velocidade_mhz});
    }
    return speeds;
}

std::uint64_t gigabytes(std::uint64_t bytes) { return bytes / BYTES_POR_GB; }

std::string texto_percentual(double valor) {
    std::string texto;
    acrescentar_percentual(texto, valor);
    return texto;
}

std::string texto_cpu(double cpu) {
    std::string texto = "Uso da CPU: ";
    acrescentar_percentual(texto, cpu);
    texto += '%';
    return texto;
}

std::string texto_ram(const UsoDeEspaco& ram, const std::vector<RamSpeedEntry>& ram_speeds) {
    std::string texto;
    texto.reserve(64 + 32 * ram_speeds.size());
    acrescentar_uso(texto, "da RAM", ram);
    texto += "\nVelocidades:\n";
    for (const auto& e : ram_speeds) {
        texto += " - ";
        texto += e.banco ? std::string_view(*e.banco) : std::string_view("Desconhecido");
        texto += ": ";
        acrescentar_numero(texto, e.velocidade);
        texto += " MHz\n";
    }
    return texto;
}

std::string texto_disco(const UsoDeEspaco& disco) {
    std::string texto;
    acrescentar_uso(texto, "do Disco", disco);
    return texto;
}

Result<TextosDeUso> amostrar_uso(Metricas& metricas, const std::vector<RamSpeedEntry>& ram_speeds) {
    auto cpu = metricas.carga_do_processador();
    auto ram = metricas.memoria();
    auto disco = metricas.disco(raiz_do_sistema());
    if (!cpu) return cpu.falha();
    if (!ram) return ram.falha();
    if (!disco) return disco.falha();
    return TextosDeUso{texto_de_cartao(texto_cpu(cpu.valor())),
                       texto_de_cartao(texto_ram(ram.valor(), ram_speeds)),
                       texto_de_cartao(texto_disco(disco.valor()))};
}

void atualizar_rapido_labels(Metricas& metricas, const std::vector<RamSpeedEntry>& ram_speeds,
                             const DestinoDosTextos& destino) {
    auto textos = amostrar_uso(metricas, ram_speeds);
    if (!textos) return;
    destino.uso_da_cpu(std::move(textos.valor().cpu));
    destino.uso_da_ram(std::move(textos.valor().ram));
    destino.uso_do_disco(std::move(textos.valor().disco));
}

void loop_rapido(Metricas& metricas, const std::vector<RamSpeedEntry>& ram_speeds,
                 const DestinoDosTextos& destino, const Dormir& dormir) {
    for (;;) {
        // A pass that fails for any reason is simply skipped; the next one comes five seconds on.
        try {
            atualizar_rapido_labels(metricas, ram_speeds, destino);
        } catch (...) {
        }
        dormir(std::chrono::seconds(5));
    }
}

}  // namespace veltrim
