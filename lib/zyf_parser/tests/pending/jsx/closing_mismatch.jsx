<div></span>;
<a.b.c></a.b.d>;
<a.b></a.b.c>;
<a:b></a:c>;
<this.x></x.x>;
<Foo></foo>;
