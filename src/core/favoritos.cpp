#include "core/favoritos.h"

#include "core/globales.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "platform/ini/ini.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

// Compared as the list box compared its lines: trimmed and without regard to case.
qsizetype PosicionFavorito(const QStringList& entradas, const QString& entrada) {
    const QString buscada = entrada.trimmed();
    for (qsizetype i = 0; i < entradas.size(); ++i)
        if (entradas[i].trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

constexpr int kDigitosOpcion = 3;

} // namespace

void ListaFavoritos::anadir(int indice, const QString& titulo) {
    if (titulo.contains(QStringLiteral("..."))) return;
    const QString entrada =
        QStringLiteral("%1").arg(indice, kDigitosOpcion, 10, QLatin1Char('0')) + titulo;
    if (const qsizetype repetida = PosicionFavorito(entradas_, entrada); repetida >= 0)
        entradas_.removeAt(repetida);
    else if (entradas_.size() >= kMaximo)
        entradas_.resize(kMaximo - 1);
    entradas_.prepend(entrada);
}

void ListaFavoritos::cargar(const QString& fichero) {
    entradas_.clear();
    for (int i = 0; i < kMaximo; ++i) {
        const QString entrada = LeerIni(fichero, kSeccionFavoritos, QString::number(i));
        if (!entrada.isEmpty() && PosicionFavorito(entradas_, entrada) < 0)
            entradas_.append(entrada);
    }
}

void ListaFavoritos::guardar(const QString& fichero) const {
    for (qsizetype i = 0; i < entradas_.size(); ++i)
        GrabarIni(fichero, kSeccionFavoritos, QString::number(i), entradas_[i]);
}

ListaFavoritos& LsFav() {
    static ListaFavoritos lista;
    return lista;
}

std::optional<QString> TituloOpcion(int indice) {
    if (const Principal* principal = Principal::Instancia()) {
        if (const QLabel* etiqueta = principal->LbOp(indice)) return etiqueta->text();
        return std::nullopt;
    }
    if (const EntradaOpcion* entrada = Opciones::Buscar(Opciones::ClaveLbOp(indice)))
        return entrada->titulo;
    return std::nullopt;
}

void CargarFavoritos() {
    LsFav().cargar(FicheroIni);
}

void GuardarFavoritos() {
    LsFav().guardar(FicheroIni);
}

void AnadirFavorito(int indice) {
    // A favourite of an option this version lacks would only answer that it is not included.
    if (!Opciones::Incluida(Opciones::ClaveLbOp(indice))) return;
    if (const std::optional<QString> titulo = TituloOpcion(indice)) LsFav().anadir(indice, *titulo);
}

QMenu* MenuFavoritos() {
    const Principal* principal = Principal::Instancia();
    if (!principal) return nullptr;
    for (int i = 1; i < ListaFavoritos::kMaximo; ++i)
        principal->Elemento(QStringLiteral("MnFav(%1)").arg(i))->setVisible(false);
    const QStringList& entradas = LsFav().entradas();
    if (entradas.isEmpty()) {
        QAction* vacio = principal->Elemento(QStringLiteral("MnFav(0)"));
        vacio->setText(QStringLiteral("(Vacio)"));
        vacio->setData(QVariant());
        vacio->setEnabled(false);
    }
    for (qsizetype i = 0; i < entradas.size() && i < ListaFavoritos::kMaximo; ++i) {
        QAction* elemento = principal->Elemento(QStringLiteral("MnFav(%1)").arg(i));
        elemento->setText(entradas[i].mid(kDigitosOpcion));
        elemento->setData(entradas[i].left(kDigitosOpcion));
        elemento->setVisible(true);
        elemento->setEnabled(true);
    }
    return principal->Mn(110);
}

void InstalarFavoritos() {
    Opciones::Servicios& servicios = Opciones::ServiciosPrincipal();
    servicios.cargarFavoritos = CargarFavoritos;
    servicios.guardarFavoritos = GuardarFavoritos;
    servicios.anadirFavorito = AnadirFavorito;
}
