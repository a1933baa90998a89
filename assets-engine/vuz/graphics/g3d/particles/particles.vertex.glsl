// Particles: camera-facing billboards expanded from their centre (billboard, with screenFacing or
// viewPointFacing), or point sprites sized to the projected particle.
#ifdef GL_ES
#define MED mediump
#else
#define MED
#endif

attribute vec3 a_position;
attribute vec4 a_color;
varying vec4 v_color;

#ifdef billboard
attribute vec2 a_texCoord0;
// Half width and height of the corner, then the rotation's cosine and sine.
attribute vec4 a_sizeAndRotation;
uniform mat4 u_projViewTrans;
uniform vec3 u_cameraUp;
#ifdef screenFacing
uniform vec3 u_cameraRight;
#endif
#ifdef viewPointFacing
uniform vec3 u_cameraPosition;
#endif
varying MED vec2 v_texCoords0;

void main() {
#ifdef screenFacing
    vec3 right = u_cameraRight;
    vec3 up = u_cameraUp;
#else
    vec3 look = normalize(u_cameraPosition - a_position);
    vec3 right = normalize(cross(u_cameraUp, look));
    vec3 up = cross(look, right);
#endif
    float c = a_sizeAndRotation.z;
    float s = a_sizeAndRotation.w;
    vec2 corner = a_sizeAndRotation.xy;
    vec2 turned = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    gl_Position = u_projViewTrans * vec4(a_position + right * turned.x + up * turned.y, 1.0);
    v_texCoords0 = a_texCoord0;
    v_color = a_color;
}
#else
// The region's u, v, u2, v2.
attribute vec4 a_region;
// Scale, then the rotation's cosine and sine.
attribute vec3 a_sizeAndRotation;
uniform mat4 u_viewTrans;
uniform mat4 u_projTrans;
uniform float u_screenWidth;
varying vec4 v_region;
varying vec2 v_rotation;

void main() {
    vec4 eye = u_viewTrans * vec4(a_position, 1.0);
    gl_Position = u_projTrans * eye;
    // A particle of scale 1 is one unit wide.
    vec4 edge = u_projTrans * vec4(a_sizeAndRotation.x * 0.5, 0.0, eye.z, eye.w);
    gl_PointSize = max(u_screenWidth * edge.x / edge.w, 1.0);
    v_color = a_color;
    v_region = a_region;
    v_rotation = a_sizeAndRotation.yz;
}
#endif
