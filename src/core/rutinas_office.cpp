#include "core/rutinas_office.h"

#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

// Faults of the spreadsheet, with the numbers the spreadsheet program's automation gave.
constexpr long kErrorHoja = 1004;
constexpr long kSinPrograma = 429;

// The caption cells' colour.
constexpr quint32 kNaranja = 3255024;

// The longest text a cell holds.
constexpr qsizetype kMaxTextoCelda = 32767;

void Comprobar(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ErrorSistema(kErrorHoja, QString::fromUtf8(lxw_strerror(error)), QStringLiteral("xlsx"));
}

// A workbook the disk could not take, with the runtime's number for the cause and its reason.
ErrorSistema ErrorGrabacion(const QString& ruta, int codigo) {
    return ErrorSistema(ErrorDeSistema(codigo, ruta).numero(),
                        QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
                            .arg(ruta, MotivoFalloFichero(codigo)));
}

// An open workbook, closed (and so written) once.
class Libro {
public:
    Libro(const QString& ruta, const QByteArray& temporal) {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE; // rows go to disk as they are written
        opciones.tmpdir = const_cast<char*>(temporal.constData());
        libro_ = workbook_new_opt(ruta.toLocal8Bit().constData(), &opciones);
        if (!libro_)
            throw ErrorSistema(kErrorHoja, u"No se puede crear el libro " + ruta,
                               QStringLiteral("xlsx"));
    }
    ~Libro() {
        if (libro_)
            workbook_close(libro_);
    }
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    lxw_workbook* operator->() const { return libro_; }
    lxw_workbook* get() const { return libro_; }
    // Writes the file. The library's own message for a failed write names no cause: a full disk
    // or a failing one is told by the error it left.
    void cerrar(const QString& ruta) {
        lxw_workbook* libro = std::exchange(libro_, nullptr);
        errno = 0;
        const lxw_error error = workbook_close(libro);
        const int codigo = errno;
        if (error != LXW_NO_ERROR &&
            (codigo == ENOSPC || codigo == EDQUOT || codigo == EFBIG || codigo == EIO))
            throw ErrorGrabacion(ruta, codigo);
        Comprobar(error);
    }

private:
    lxw_workbook* libro_ = nullptr;
};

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

lxw_datetime FechaHoja(const QDateTime& fecha) {
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(),
            t.second() + t.msec() / 1000.0};
}

struct Formatos {
    lxw_format* titulo;
    lxw_format* cabecera;
    lxw_format* importe;
    lxw_format* fecha;
    lxw_format* fechaHora;
};

Formatos CrearFormatos(lxw_workbook* libro) {
    Formatos f{};
    f.titulo = workbook_add_format(libro);
    format_set_bold(f.titulo);
    f.cabecera = workbook_add_format(libro);
    format_set_bold(f.cabecera);
    format_set_pattern(f.cabecera, LXW_PATTERN_SOLID);
    format_set_bg_color(f.cabecera, static_cast<lxw_color_t>(ColorDesdeBgr(kNaranja).rgb() & 0xFFFFFF));
    f.importe = workbook_add_format(libro);
    format_set_num_format(f.importe, "#,##0.00");
    f.fecha = workbook_add_format(libro);
    format_set_num_format(f.fecha, "dd/mm/yyyy");
    f.fechaHora = workbook_add_format(libro);
    format_set_num_format(f.fechaHora, "dd/mm/yyyy hh:mm:ss");
    return f;
}

// Writes one value in the cell with its own type, so that amounts and dates stay numbers and
// codes keep their leading zeros. Answers the value as the progress label and the column width
// take it.
QString EscribirValor(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QVariant& valor,
                      const Formatos& f) {
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (valor.metaType() == QMetaType::fromType<Importe>()) {
        const Importe importe = valor.value<Importe>();
        Comprobar(worksheet_write_number(hoja, fila, columna, importe.aDouble(), f.importe));
        return ImporteConMiles(importe);
    }
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        Comprobar(worksheet_write_number(hoja, fila, columna, d, nullptr));
        return FormatearNumero(d, u"General Number");
    }
    case QMetaType::Bool:
        Comprobar(worksheet_write_boolean(hoja, fila, columna, valor.toBool(), nullptr));
        return valor.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case QMetaType::QDate: {
        lxw_datetime fecha = FechaHoja(valor.toDate().startOfDay());
        Comprobar(worksheet_write_datetime(hoja, fila, columna, &fecha, f.fecha));
        return TextoFecha(valor.toDate());
    }
    case QMetaType::QDateTime: {
        lxw_datetime fecha = FechaHoja(valor.toDateTime());
        Comprobar(worksheet_write_datetime(hoja, fila, columna, &fecha, f.fechaHora));
        return FormatearFecha(valor.toDateTime(), u"dd-mm-yyyy hh:nn:ss");
    }
    default:
        break;
    }
    const QString texto = valor.toString().left(kMaxTextoCelda);
    if (!texto.isEmpty())
        Comprobar(worksheet_write_string(hoja, fila, columna, texto.toUtf8().constData(), nullptr));
    return texto;
}

QString Exportar(const QAbstractItemModel& grid, const QString& titulo, const QString& nombreHoja,
                 QLabel* progreso, const QList<int>& ocultas) {
    const QString ruta = NuevoFichero();
    const QByteArray temporal = QFile::encodeName(Directorios::Temporal());
    try {
        // Written whole or not at all, owner-only like the data it carries.
        FicheroEntero fichero(ruta);
        if (!fichero.abierto()) throw ErrorGrabacion(ruta, fichero.resultado().codigo);
        Libro libro(fichero.rutaTemporal(), temporal);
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
                const QString texto =
                    EscribirValor(hoja, static_cast<lxw_row_t>(r + 3), static_cast<lxw_col_t>(i),
                                  grid.data(grid.index(r, columnas[i])), formatos);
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
        libro.cerrar(ruta);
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
