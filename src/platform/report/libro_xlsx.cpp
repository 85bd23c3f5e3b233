#include "platform/report/libro_xlsx.h"

#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <utility>

namespace Informes {

namespace {

// The longest text a cell holds.
constexpr qsizetype kMaxTextoCelda = 32767;

lxw_datetime FechaHoja(const QDateTime& fecha) {
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

void Comprobar(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw ErrorSistema(kErrorHoja, QString::fromUtf8(lxw_strerror(error)), QStringLiteral("xlsx"));
}

Libro::Libro(const QString& ruta, const QByteArray& temporal) {
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = const_cast<char*>(temporal.constData());
    libro_ = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    if (!libro_)
        throw ErrorSistema(kErrorHoja, u"No se puede crear el libro " + ruta, QStringLiteral("xlsx"));
}

Libro::~Libro() {
    if (libro_) workbook_close(libro_);
}

int Libro::cerrar() {
    lxw_workbook* libro = std::exchange(libro_, nullptr);
    errno = 0;
    const lxw_error error = workbook_close(libro);
    const int codigo = errno;
    if (error != LXW_NO_ERROR &&
        (codigo == ENOSPC || codigo == EDQUOT || codigo == EFBIG || codigo == EIO))
        return codigo;
    Comprobar(error);
    return 0;
}

FormatosCelda CrearFormatosCelda(lxw_workbook* libro) {
    FormatosCelda f;
    f.importe = workbook_add_format(libro);
    format_set_num_format(f.importe, "#,##0.00");
    f.fecha = workbook_add_format(libro);
    format_set_num_format(f.fecha, "dd/mm/yyyy");
    f.fechaHora = workbook_add_format(libro);
    format_set_num_format(f.fechaHora, "dd/mm/yyyy hh:mm:ss");
    return f;
}

QString EscribirCelda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QVariant& valor,
                      const FormatosCelda& f) {
    if (!valor.isValid() || valor.isNull()) return QString();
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

} // namespace Informes
