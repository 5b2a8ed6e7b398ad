/*
 * Turns one macro list of GL entry points into a struct of typed function pointers, so a GL call
 * is written as a member call on an object instead of a call to a linked symbol. The list is the
 * single place where a function's name and signature type are paired, and the struct expands it to
 * declare its members. The pointers start out null, so Load has to succeed before the first GL
 * call is made through the table. Clearing the depth value stands apart as a real method, because
 * GL ES and older desktop contexts offer it under different names and with different argument
 * types.
 */
#pragma once
// GlFunctions: the table of GL entry points the device calls, loaded through the window's
// GetProcAddress. The set is the OpenGL ES 3.0 subset that desktop OpenGL 3.3 core also has,
// so one table serves the desktop context, EGL offscreen and (later) WebGL2.
//
//   GlFunctions gl;
//   if (!gl.Load([&](const char* n) { return window.GetProcAddress(n); })) return;  // logged
//   gl.ClearColor(0, 0, 0, 1);
//
// <GLES3/gl3.h> is included for its types, constants and PFN typedefs only: its prototypes are
// switched off, so nothing links against a GL library directly.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <functional>

namespace tf {

// clang-format off
// Every function the device needs: X(member name, PFN type).
#define TF_GL_FUNCTIONS(X)                                             \
  X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                             \
  X(AttachShader, PFNGLATTACHSHADERPROC)                               \
  X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                   \
  X(BindBuffer, PFNGLBINDBUFFERPROC)                                   \
  X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                         \
  X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                       \
  X(BindTexture, PFNGLBINDTEXTUREPROC)                                 \
  X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                         \
  X(BlendEquation, PFNGLBLENDEQUATIONPROC)                             \
  X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                     \
  X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                         \
  X(BufferData, PFNGLBUFFERDATAPROC)                                   \
  X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                             \
  X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)           \
  X(Clear, PFNGLCLEARPROC)                                             \
  X(ClearColor, PFNGLCLEARCOLORPROC)                                   \
  X(ColorMask, PFNGLCOLORMASKPROC)                                     \
  X(CompileShader, PFNGLCOMPILESHADERPROC)                             \
  X(CreateProgram, PFNGLCREATEPROGRAMPROC)                             \
  X(CreateShader, PFNGLCREATESHADERPROC)                               \
  X(CullFace, PFNGLCULLFACEPROC)                                       \
  X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                             \
  X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                   \
  X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                             \
  X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                 \
  X(DeleteShader, PFNGLDELETESHADERPROC)                               \
  X(DeleteTextures, PFNGLDELETETEXTURESPROC)                           \
  X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                   \
  X(DepthFunc, PFNGLDEPTHFUNCPROC)                                     \
  X(DepthMask, PFNGLDEPTHMASKPROC)                                     \
  X(DrawBuffers, PFNGLDRAWBUFFERSPROC)                                 \
  X(Disable, PFNGLDISABLEPROC)                                         \
  X(DrawArrays, PFNGLDRAWARRAYSPROC)                                   \
  X(DrawElements, PFNGLDRAWELEMENTSPROC)                               \
  X(Enable, PFNGLENABLEPROC)                                           \
  X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)         \
  X(Finish, PFNGLFINISHPROC)                                           \
  X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)         \
  X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)               \
  X(FrontFace, PFNGLFRONTFACEPROC)                                     \
  X(GenBuffers, PFNGLGENBUFFERSPROC)                                   \
  X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                         \
  X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                       \
  X(GenTextures, PFNGLGENTEXTURESPROC)                                 \
  X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                         \
  X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                           \
  X(GetActiveUniform, PFNGLGETACTIVEUNIFORMPROC)                       \
  X(GetError, PFNGLGETERRORPROC)                                       \
  X(GetIntegerv, PFNGLGETINTEGERVPROC)                                 \
  X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                     \
  X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                               \
  X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                       \
  X(GetShaderiv, PFNGLGETSHADERIVPROC)                                 \
  X(GetString, PFNGLGETSTRINGPROC)                                     \
  X(GetStringi, PFNGLGETSTRINGIPROC)                                   \
  X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                   \
  X(LinkProgram, PFNGLLINKPROGRAMPROC)                                 \
  X(PixelStorei, PFNGLPIXELSTOREIPROC)                                 \
  X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                             \
  X(ReadPixels, PFNGLREADPIXELSPROC)                                   \
  X(ReadBuffer, PFNGLREADBUFFERPROC)                                   \
  X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                 \
  X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
  X(Scissor, PFNGLSCISSORPROC)                                         \
  X(ShaderSource, PFNGLSHADERSOURCEPROC)                               \
  X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                   \
  X(TexParameteri, PFNGLTEXPARAMETERIPROC)                             \
  X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                             \
  X(Uniform1f, PFNGLUNIFORM1FPROC)                                     \
  X(Uniform1fv, PFNGLUNIFORM1FVPROC)                                   \
  X(Uniform1i, PFNGLUNIFORM1IPROC)                                     \
  X(Uniform2fv, PFNGLUNIFORM2FVPROC)                                   \
  X(Uniform3fv, PFNGLUNIFORM3FVPROC)                                   \
  X(Uniform4fv, PFNGLUNIFORM4FVPROC)                                   \
  X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                       \
  X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                       \
  X(UseProgram, PFNGLUSEPROGRAMPROC)                                   \
  X(VertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                           \
  X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                 \
  X(Viewport, PFNGLVIEWPORTPROC)
// clang-format on

using GlGetProcAddress = std::function<void*(const char* name)>;

// Holds plain function pointers and no GL objects, so there is nothing to release when it is
// destroyed, and a copy calls the same functions. The addresses come from the caller's lookup
// function, and on some platforms they are tied to the context that was current during the lookup,
// so load the table with the intended context current. Calling a member that is still null is
// undefined behaviour, not a GL error that GetError could report.
struct GlFunctions {
// One list entry becomes one member: X(Clear, PFNGLCLEARPROC) expands to "PFNGLCLEARPROC Clear =
// nullptr;", after which gl.Clear(mask) calls through the pointer. The member name is the GL name
// without its gl prefix. The semicolon belongs to the macro, which is why the list has no
// separators of its own.
#define TF_GL_MEMBER(name, type) type name = nullptr;
  // A new entry point needs only a new X line in the list, with a backslash on every line except
  // the last. A // remark inside the list would swallow the entries after it, since the lines are
  // joined before comments are removed. The helper macro is undefined right after use, while the
  // list macro stays defined for whoever includes this header.
  TF_GL_FUNCTIONS(TF_GL_MEMBER)
#undef TF_GL_MEMBER
  // glClearDepthf (GL ES, desktop 4.1) or, on older desktop contexts, glClearDepth.
  void ClearDepth(float depth) const;

  // Loads every function; false, with the missing names logged, when any is missing.
  bool Load(const GlGetProcAddress& getProcAddress);

 private:
  using ClearDepthfFn = void(GL_APIENTRYP)(GLfloat);
  using ClearDepthdFn = void(GL_APIENTRYP)(double);
  // Kept out of the list because every entry there is required, whereas a context may have just
  // one of these two. Both are private, so callers go through ClearDepth and need not know which
  // one exists.
  ClearDepthfFn clearDepthf_ = nullptr;
  // Needs its own type because the desktop function takes a double: calling it through the float
  // signature would be undefined behaviour. Widening the float argument loses nothing, so 1.0f
  // arrives as exactly 1.0.
  ClearDepthdFn clearDepthd_ = nullptr;
};

}  // namespace tf
