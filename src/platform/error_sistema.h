#pragma once

#include <QString>
#include <exception>

// A failure of the database engine, the file system or the runtime, carried with the error number
// the program's error handling branches on (the database engine's numbers for database faults,
// the runtime's file numbers such as 53, 70, 75 and 76 for files) and a Spanish description.
class ErrorSistema : public std::exception {
public:
    ErrorSistema(long numero, QString descripcion, QString fuente = {})
        : numero_(numero), descripcion_(std::move(descripcion)), fuente_(std::move(fuente)),
          utf8_(descripcion_.toUtf8()) {}

    long numero() const noexcept { return numero_; }
    const QString& descripcion() const noexcept { return descripcion_; }
    // Which component raised it ("DAO", "Ruk2016", ...), as the error window shows it.
    const QString& fuente() const noexcept { return fuente_; }

    const char* what() const noexcept override { return utf8_.constData(); }

private:
    long numero_;
    QString descripcion_;
    QString fuente_;
    QByteArray utf8_;
};

// Runtime error numbers for files and devices.
namespace ErroresFichero {
inline constexpr long FicheroNoEncontrado = 53;
inline constexpr long DispositivoNoDisponible = 68;
inline constexpr long PermisoDenegado = 70;
inline constexpr long DiscoNoPreparado = 71;
inline constexpr long AccesoRuta = 75;
inline constexpr long RutaNoEncontrada = 76;
} // namespace ErroresFichero
