#include "platform/report/exportar_informe.h"

#include "platform/report/libro_xlsx.h"
#include "platform/report/salida_informe.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"

#include <QFile>
#include <algorithm>
#include <map>

namespace Informes {

namespace {

constexpr double kMmPorPunto = 25.4 / 72;
// A character of fixed pitch takes 0.6 of the type's size across, the printed line 1.2 down.
constexpr double kAnchoCaracter = 0.6;
constexpr double kAltoLinea = 1.2;
// Texts whose middles are this close stand on one line of print.
constexpr double kMismaLineaMm = 1.0;
// Millimetres per unit of a sheet's column width (a character of the sheet's default type).
constexpr double kMmPorAnchoHoja = 1.9;
// Positions are compared to a tenth of a millimetre.
int Decimas(double mm) {
    return qRound(mm * 10);
}

// The texts of a page, in lines of print from the top: pieces whose middles stand together, left
// to right. A wrapping text counts by its first line.
std::vector<std::vector<const Pieza*>> LineasDe(const std::vector<const Pieza*>& piezas) {
    auto medio = [](const Pieza* p) {
        const double linea = p->estilo.puntos * kMmPorPunto * kAltoLinea;
        const double alto = p->ajustar ? std::min(p->caja.height(), linea) : p->caja.height();
        return p->caja.y() + alto / 2;
    };
    std::vector<const Pieza*> orden = piezas;
    std::stable_sort(orden.begin(), orden.end(),
                     [&](const Pieza* a, const Pieza* b) { return medio(a) < medio(b); });
    std::vector<std::vector<const Pieza*>> lineas;
    double primero = 0;
    for (const Pieza* p : orden) {
        if (lineas.empty() || medio(p) - primero > kMismaLineaMm) {
            lineas.emplace_back();
            primero = medio(p);
        }
        lineas.back().push_back(p);
    }
    for (auto& linea : lineas)
        std::stable_sort(linea.begin(), linea.end(),
                         [](const Pieza* a, const Pieza* b) { return a->caja.x() < b->caja.x(); });
    return lineas;
}

std::vector<const Pieza*> Textos(const std::vector<Pieza>& piezas) {
    std::vector<const Pieza*> textos;
    for (const Pieza& p : piezas)
        if (!p.linea && !p.marco && !p.texto.isEmpty()) textos.push_back(&p);
    return textos;
}

// ---- Text ----

// A text cut to its box: the ellipsis takes the last place, as on paper.
QString Recortado(const QString& texto, int ancho) {
    if (texto.size() <= ancho) return texto;
    if (ancho <= 1) return texto.left(std::max(ancho, 1));
    return texto.left(ancho - 1) + u'…';
}

// A wrapping text in lines of at most ancho characters, broken between words where it can.
QStringList Partido(const QString& texto, int ancho) {
    QStringList lineas;
    for (const QString& parrafo : texto.split(u'\n')) {
        QString linea;
        for (QString palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            while (palabra.size() > ancho) {
                if (!linea.isEmpty()) lineas += std::exchange(linea, QString());
                lineas += palabra.left(ancho);
                palabra = palabra.mid(ancho);
            }
            if (linea.isEmpty())
                linea = palabra;
            else if (linea.size() + 1 + palabra.size() <= ancho)
                linea += u' ' + palabra;
            else
                lineas += std::exchange(linea, palabra);
        }
        lineas += linea;
    }
    return lineas;
}

struct Colocado {
    int linea; // below the first line of its line of print
    int columna;
    QString texto;
};

class Rejilla {
public:
    explicit Rejilla(const Informe& informe)
        : izquierda_(informe.margenes().left()),
          caracter_(informe.puntos() * kMmPorPunto * kAnchoCaracter) {}

    int columna(double x) const {
        return std::max(0, qRound((x - izquierda_) / caracter_));
    }

    // The lines of text a line of print takes.
    QStringList lineas(const std::vector<const Pieza*>& piezas) const {
        std::vector<Colocado> colocados;
        for (const Pieza* p : piezas) {
            const int desde = columna(p->caja.left());
            const int ancho = std::max(1, columna(p->caja.right()) - desde);
            const QStringList partes = p->ajustar ? Partido(p->texto, ancho)
                                       : p->numero ? QStringList{p->texto}
                                                   : QStringList{Recortado(p->texto, ancho)};
            for (int i = 0; i < partes.size(); ++i) {
                const QString& parte = partes[i];
                int inicio = desde;
                if (p->alineacion == Alineacion::Derecha)
                    inicio = desde + ancho - static_cast<int>(parte.size());
                else if (p->alineacion == Alineacion::Centro)
                    inicio = desde + (ancho - static_cast<int>(parte.size())) / 2;
                colocados.push_back({i, std::max(0, inicio), parte});
            }
        }
        std::stable_sort(colocados.begin(), colocados.end(), [](const auto& a, const auto& b) {
            return a.linea != b.linea ? a.linea < b.linea : a.columna < b.columna;
        });
        QStringList lineas;
        for (const Colocado& c : colocados) {
            if (c.texto.isEmpty()) continue;
            while (lineas.size() <= c.linea)
                lineas += QString();
            QString& linea = lineas[c.linea];
            // Never over the text before: one blank at least between the two.
            const int inicio = linea.isEmpty()
                                   ? c.columna
                                   : std::max(c.columna, static_cast<int>(linea.size()) + 1);
            linea += QString(inicio - linea.size(), u' ') + c.texto;
        }
        lineas.removeAll(QString());
        return lineas;
    }

private:
    double izquierda_;
    double caracter_;
};

// ---- Spreadsheet ----

bool EsColumna(Elemento::Tipo tipo) {
    return tipo != Elemento::Tipo::Linea && tipo != Elemento::Tipo::Marco;
}

// The sheet's columns: each x where the report places a text, left to right, with the width of
// what goes there, no wider than the room before the next one.
class ColumnasHoja {
public:
    explicit ColumnasHoja(const Informe& informe) {
        std::map<int, double> anchos;
        informe.paraCadaBanda([&](const Banda& banda) {
            for (const Elemento& e : banda.elementos())
                if (EsColumna(e.tipo())) {
                    double& ancho = anchos[Decimas(e.x())];
                    ancho = std::max(ancho, e.ancho());
                }
        });
        for (auto it = anchos.begin(); it != anchos.end(); ++it) {
            const auto siguiente = std::next(it);
            double ancho = it->second;
            if (siguiente != anchos.end())
                ancho = std::min(ancho, (siguiente->first - it->first) / 10.0);
            indices_.insert({it->first, static_cast<lxw_col_t>(anchos_.size())});
            anchos_.push_back(std::clamp(ancho / kMmPorAnchoHoja, 1.0, 255.0));
        }
    }

    lxw_col_t columna(double x) const {
        const auto it = indices_.find(Decimas(x));
        return it != indices_.end() ? it->second : static_cast<lxw_col_t>(anchos_.size());
    }
    const std::vector<double>& anchos() const { return anchos_; }

private:
    std::map<int, lxw_col_t> indices_;
    std::vector<double> anchos_;
};

// A sheet's name: what the title holds that a sheet name can, at most 31 characters.
QByteArray NombreHoja(lxw_workbook* libro, const QString& titulo) {
    QString nombre = titulo;
    for (QChar& c : nombre)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 32) c = u'_';
    nombre = nombre.left(31).trimmed();
    while (nombre.startsWith(u'\'')) nombre.remove(0, 1);
    while (nombre.endsWith(u'\'')) nombre.chop(1);
    QByteArray utf8 = nombre.toUtf8();
    if (nombre.isEmpty() || workbook_validate_sheet_name(libro, utf8.constData()) != LXW_NO_ERROR)
        utf8 = "Informe";
    return utf8;
}

// A text's value in its cell: amounts, numbers and dates typed, the rest as printed.
void EscribirPieza(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const Pieza& pieza,
                   const FormatosCelda& formatos) {
    const int tipo = pieza.valor.typeId();
    const bool tipado = pieza.valor.metaType() == QMetaType::fromType<Importe>() ||
                        tipo == QMetaType::QDate || tipo == QMetaType::QDateTime ||
                        (tipo != QMetaType::Bool && EsValorNumerico(pieza.valor));
    if (tipado)
        EscribirCelda(hoja, fila, columna, pieza.valor, formatos);
    else
        EscribirCelda(hoja, fila, columna, pieza.texto, formatos);
}

void EscribirHoja(lxw_workbook* libro, const Maquetacion& maquetacion,
                  const AlProgresar& progreso) {
    const Informe& informe = maquetacion.informe();
    const QByteArray titulo = informe.titulo().toUtf8();
    lxw_doc_properties propiedades{};
    propiedades.title = const_cast<char*>(titulo.constData());
    Comprobar(workbook_set_properties(libro, &propiedades));
    const FormatosCelda formatos = CrearFormatosCelda(libro);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, NombreHoja(libro, informe.titulo()).constData());
    if (!hoja) Comprobar(LXW_ERROR_MEMORY_MALLOC_FAILED);

    const ColumnasHoja columnas(informe);
    for (size_t c = 0; c < columnas.anchos().size(); ++c)
        Comprobar(worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       columnas.anchos()[c], nullptr));

    const int paginas = maquetacion.paginas();
    lxw_row_t fila = 0;
    for (int p = 0; p < paginas; ++p) {
        Avanzar(progreso, Progreso::Fase::Pintura, p, paginas);
        const std::vector<Pieza> piezas = maquetacion.piezas(p);
        // The pieces of each band placed, in the order of the page.
        std::map<int, std::vector<const Pieza*>> porBanda;
        for (const Pieza* pieza : Textos(piezas))
            if ((p == 0 || pieza->banda != TipoBanda::CabeceraPagina) && !pieza->arrastre)
                porBanda[pieza->colocada].push_back(pieza);
        for (const auto& [colocada, textos] : porBanda) {
            for (const std::vector<const Pieza*>& linea : LineasDe(textos)) {
                std::vector<lxw_col_t> usadas;
                for (const Pieza* pieza : linea) {
                    lxw_col_t columna = columnas.columna(pieza->caja.x() - informe.margenes().left());
                    // Two texts at one x on one line: the second goes to the next free column.
                    while (std::find(usadas.begin(), usadas.end(), columna) != usadas.end())
                        ++columna;
                    usadas.push_back(columna);
                    EscribirPieza(hoja, fila, columna, *pieza, formatos);
                }
                ++fila;
            }
        }
    }
    Avanzar(progreso, Progreso::Fase::Pintura, paginas, paginas);
}

} // namespace

std::optional<FormatoExportacion> FormatoDeFichero(const QString& ruta) {
    if (ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return FormatoExportacion::Pdf;
    if (ruta.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return FormatoExportacion::Xlsx;
    if (ruta.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return FormatoExportacion::Texto;
    return std::nullopt;
}

QString RutaExportacion(const QString& ruta, const QString& filtro) {
    const std::optional<FormatoExportacion> formato = FormatoDeFichero(filtro.section(u'(', -1).chopped(
        filtro.endsWith(u')') ? 1 : 0));
    const FormatoExportacion elegido =
        formato ? *formato : FormatoDeFichero(ruta).value_or(FormatoExportacion::Pdf);
    if (FormatoDeFichero(ruta) == elegido) return ruta;
    switch (elegido) {
    case FormatoExportacion::Xlsx:
        return ruta + QStringLiteral(".xlsx");
    case FormatoExportacion::Texto:
        return ruta + QStringLiteral(".txt");
    case FormatoExportacion::Pdf:
        break;
    }
    return ruta + QStringLiteral(".pdf");
}

void GuardarXlsx(const Maquetacion& maquetacion, const QString& ruta, const AlProgresar& progreso) {
    FicheroEntero archivo(ruta);
    if (!archivo.abierto()) throw ErrorGrabacion(ruta, archivo.resultado().motivo);
    {
        Libro libro(archivo.rutaTemporal(), QFile::encodeName(Directorios::Temporal()));
        EscribirHoja(libro.get(), maquetacion, progreso);
        if (const int codigo = libro.cerrar()) throw ErrorGrabacion(ruta, MotivoFalloFichero(codigo));
    }
    const ResultadoFichero r = archivo.terminar();
    if (!r.grabado()) throw ErrorGrabacion(ruta, r.motivo);
}

QString TextoInforme(const Maquetacion& maquetacion, const AlProgresar& progreso) {
    const Rejilla rejilla(maquetacion.informe());
    const int paginas = maquetacion.paginas();
    QString texto;
    for (int p = 0; p < paginas; ++p) {
        Avanzar(progreso, Progreso::Fase::Pintura, p, paginas);
        if (p > 0) texto += u'\f';
        const std::vector<Pieza> piezas = maquetacion.piezas(p);
        for (const std::vector<const Pieza*>& linea : LineasDe(Textos(piezas)))
            for (const QString& l : rejilla.lineas(linea))
                texto += l + u'\n';
    }
    Avanzar(progreso, Progreso::Fase::Pintura, paginas, paginas);
    return texto;
}

void GuardarTexto(const Maquetacion& maquetacion, const QString& ruta, const AlProgresar& progreso) {
    const QByteArray bytes = TextoInforme(maquetacion, progreso).toUtf8();
    const ResultadoFichero r = GrabarFicheroEntero(ruta, bytes);
    if (!r.grabado()) throw ErrorGrabacion(ruta, r.motivo);
}

void GuardarInforme(const Maquetacion& maquetacion, const QString& ruta,
                    const AlProgresar& progreso) {
    switch (FormatoDeFichero(ruta).value_or(FormatoExportacion::Pdf)) {
    case FormatoExportacion::Xlsx:
        GuardarXlsx(maquetacion, ruta, progreso);
        return;
    case FormatoExportacion::Texto:
        GuardarTexto(maquetacion, ruta, progreso);
        return;
    case FormatoExportacion::Pdf:
        break;
    }
    GuardarPdf(maquetacion, ruta, progreso);
}

} // namespace Informes
