#include "core/rutinas_office.h"

#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/report/libro_xlsx.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QTemporaryFile>
#include <algorithm>

namespace {

using Informes::Comprobar;
using Informes::kErrorHoja;

// The spreadsheet program's automation when no program opens the workbook.
constexpr long kSinPrograma = 429;

// The caption cells' colour.
constexpr quint32 kNaranja = 3255024;

// A workbook the disk could not take, with the runtime's number for the cause and its reason.
ErrorSistema ErrorGrabacion(const QString& ruta, int codigo) {
    return ErrorSistema(ErrorDeSistema(codigo, ruta).numero(),
                        QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
                            .arg(ruta, MotivoFalloFichero(codigo)));
}

// A new, private file name in the scratch directory, taken by an empty file until the workbook is
// put in its place; the file stays for the spreadsheet program.
QString NuevoFichero() {
    QTemporaryFile fichero(Directorios::Temporal() + QStringLiteral("LibroXXXXXX.xlsx"));
    fichero.setAutoRemove(false);
    if (!fichero.open())
        throw ErrorSistema(ErroresFichero::PermisoDenegado,
                           u"No se puede crear el fichero " + fichero.fileTemplate());
    return fichero.fileName();
}

struct Formatos {
    lxw_format* titulo;
    lxw_format* cabecera;
    Informes::FormatosCelda celdas;
};

Formatos CrearFormatos(lxw_workbook* libro) {
    Formatos f{};
    f.titulo = workbook_add_format(libro);
    format_set_bold(f.titulo);
    f.cabecera = workbook_add_format(libro);
    format_set_bold(f.cabecera);
    format_set_pattern(f.cabecera, LXW_PATTERN_SOLID);
    format_set_bg_color(f.cabecera, static_cast<lxw_color_t>(ColorDesdeBgr(kNaranja).rgb() & 0xFFFFFF));
    f.celdas = Informes::CrearFormatosCelda(libro);
    return f;
}

QString Exportar(const QAbstractItemModel& grid, const QString& titulo, const QString& nombreHoja,
                 QLabel* progreso, const QList<int>& ocultas) {
    const QString ruta = NuevoFichero();
    const QByteArray temporal = QFile::encodeName(Directorios::Temporal());
    try {
        // Written whole or not at all, owner-only like the data it carries.
        FicheroEntero fichero(ruta);
        if (!fichero.abierto()) throw ErrorGrabacion(ruta, fichero.resultado().codigo);
        Informes::Libro libro(fichero.rutaTemporal(), temporal);
        const Formatos formatos = CrearFormatos(libro.get());
        lxw_worksheet* hoja = workbook_add_worksheet(
            libro.get(), nombreHoja.isEmpty() ? nullptr : nombreHoja.toUtf8().constData());
        if (!hoja)
            throw ErrorSistema(kErrorHoja, u"El nombre de hoja no es válido: " + nombreHoja,
                               QStringLiteral("xlsx"));

        // Rows are written in order: the title, the captions, then the values.
        if (!titulo.isEmpty())
            Comprobar(worksheet_write_string(hoja, 0, 0, titulo.toUpper().toUtf8().constData(),
                                             formatos.titulo));
        QList<int> columnas;
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (!ocultas.contains(c))
                columnas.append(c);
        }
        QList<qsizetype> anchos(columnas.size(), 0);
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const QString rotulo = grid.headerData(columnas[i], Qt::Horizontal).toString();
            Comprobar(worksheet_write_string(hoja, 2, static_cast<lxw_col_t>(i),
                                             rotulo.toUtf8().constData(), formatos.cabecera));
            anchos[i] = rotulo.size() + 1; // bold
        }
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (qsizetype i = 0; i < columnas.size(); ++i) {
                const QString texto = Informes::EscribirCelda(
                    hoja, static_cast<lxw_row_t>(r + 3), static_cast<lxw_col_t>(i),
                    grid.data(grid.index(r, columnas[i])), formatos.celdas);
                anchos[i] = std::max(anchos[i], texto.size());
                if (progreso) {
                    progreso->setText(u" Traspasando ... " + texto);
                    progreso->repaint();
                }
            }
        }
        // Each column as wide as its longest text, as the spreadsheet's auto-fit makes it.
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const double ancho = std::clamp(static_cast<double>(anchos[i]) + 1.0, 8.43, 255.0);
            Comprobar(worksheet_set_column(hoja, static_cast<lxw_col_t>(i),
                                           static_cast<lxw_col_t>(i), ancho, nullptr));
        }
        if (const int codigo = libro.cerrar()) throw ErrorGrabacion(ruta, codigo);
        const ResultadoFichero escrito = fichero.terminar();
        if (!escrito.grabado()) throw ErrorGrabacion(ruta, escrito.codigo);
    } catch (...) {
        QFile::remove(ruta);
        throw;
    }
    if (Documentos::Abrir(ruta) <= 32) {
        TratarError(QStringLiteral("Rutinas Impreso"), QStringLiteral("GridToExcel()"),
                    ErrorSistema(kSinPrograma,
                                 u"No hay ningún programa que abra el libro " + ruta));
    }
    return ruta;
}

} // namespace

QString GridToExcel(const QAbstractItemModel& grid, const QString& titulo, const QString& hoja,
                    QLabel* progreso, const QList<int>& ocultas) {
    PunteroEspera espera;
    if (grid.rowCount() == 0) {
        Dialogos::Informacion(QStringLiteral("No hay datos para exportar a excel."));
        return QString();
    }
    try {
        return Exportar(grid, titulo, hoja, progreso, ocultas);
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Rutinas Impreso"), QStringLiteral("GridToExcel()"), e);
        return QString();
    }
}

QString GridToExcel(const QTableView& grid, const QString& titulo, const QString& hoja,
                    QLabel* progreso) {
    if (!grid.model())
        return QString();
    QList<int> ocultas;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            ocultas.append(c);
    }
    return GridToExcel(*grid.model(), titulo, hoja, progreso, ocultas);
}
