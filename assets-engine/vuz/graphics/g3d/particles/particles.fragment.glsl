// Particles: the texture of the particle's region tinted by its colour.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_diffuseTexture;
varying vec4 v_color;

#ifdef billboard
varying vec2 v_texCoords0;

void main() {
    gl_FragColor = texture2D(u_diffuseTexture, v_texCoords0) * v_color;
}
#else
varying vec4 v_region;
varying vec2 v_rotation;

void main() {
    vec2 t = gl_PointCoord - vec2(0.5);
    t = vec2(t.x * v_rotation.x - t.y * v_rotation.y, t.x * v_rotation.y + t.y * v_rotation.x) + vec2(0.5);
    gl_FragColor = texture2D(u_diffuseTexture, mix(v_region.xy, v_region.zw, t)) * v_color;
}
#endif
